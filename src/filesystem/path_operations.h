// The file system's operations that make, compare and spell paths. Each may raise, and does so for
// a null path unless it says otherwise.

#pragma once

#include "velmora/types.h"

namespace cirrolink {

// Null for an unknown kind, and when the data name nothing.
velmora::HostPath CreatePathName(velmora::Atom kind, const void* first, const void* second);
velmora::HostPath CopyPathName(velmora::HostPath path);
bool IsSameFile(void* unused, velmora::HostPath a, velmora::HostPath b);

// A path's text is absolute, so none of these reads `base`.
char* PathToText(velmora::HostPath path, velmora::HostPath base);
velmora::ErrorCode PathToHostText(velmora::HostPath path, velmora::HostPath base,
                                  velmora::HostText text);
velmora::HostPath PathFromText(const char* text, velmora::HostPath base);
velmora::HostPath PathFromHostText(velmora::HostText text, velmora::HostPath base);

// The item's address in a browser; empty when the connector knows none. It is asked for once. A
// null path answers -1, or null.
velmora::ErrorCode GetDisplayPathText(velmora::HostPath path, velmora::HostText text);
char* PathToDisplayText(velmora::HostPath path);

}  // namespace cirrolink
