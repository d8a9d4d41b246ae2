/*
 * Exports the entry point through which the host first reaches the plug-in, and passes its
 * arguments unchanged to Greet.
 */
#include "platform/platform.h"
#include "plugin/handshake.h"

// The module's only export.
CIRROLINK_EXPORT velmora::Bool16 PlugInMain(std::uint32_t requested_version,
                                            std::uint32_t* granted_version,
                                            velmora::SetupProc* setup,
                                            const velmora::HostData* data) {
  return cirrolink::Greet(requested_version, granted_version, setup, data);
}
