#pragma once

#include "velmora/handshake.h"

namespace cirrolink {

// What PlugInMain does: agrees on a version with the host and hands it the setup routine, from
// which every other callback follows.
velmora::Bool16 Greet(std::uint32_t requested_version, std::uint32_t* granted_version,
                      velmora::SetupProc* setup, const velmora::HostData* data);

}  // namespace cirrolink
