// "ConnectorsFS", the file system through which the host reaches every connector's items.

#pragma once

#include "velmora/types.h"

namespace cirrolink {

inline constexpr char kFileSystemName[] = "ConnectorsFS";

// Registers it with the host, and answers the atom of its name. May raise.
velmora::Atom CreateFileSystem();

// Unregisters it if it is registered, and forgets its document steps and pending requests.
void DeleteFileSystem();

}  // namespace cirrolink
