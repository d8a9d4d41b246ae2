// The services that other host components ask the file system for by name. Inputs and outputs
// travel in a cabinet. Both calls answer 0 or -1, take null for any argument, and may raise.

#pragma once

#include "velmora/types.h"

namespace cirrolink {

// Not every operation that can be performed is announced here.
velmora::ErrorCode IsOperationSupported(velmora::HostPath path, const char* name);

velmora::ErrorCode PerformItemOperation(velmora::HostPath path, const char* name,
                                        velmora::HostCabinet parameters);

}  // namespace cirrolink
