// The file system's operations for the host's file browser: properties, names, parents and folder
// listings. Each may raise, and does so for a null path unless it says otherwise.

#pragma once

#include <cstdint>

#include "velmora/file_system.h"

namespace cirrolink {

// What GetItemProperties answers for an account that must sign in again.
inline constexpr velmora::ErrorCode kPropertiesForbidden = 403;

// A missing item is no error: its record says that it does not exist.
velmora::ErrorCode GetItemProperties(velmora::HostPath path, velmora::HostItemPropsRecord* props);
velmora::ErrorCode GetItemPropertiesAsCabinet(velmora::HostPath path, velmora::HostCabinet cabinet);

velmora::ErrorCode GetFileNameText(velmora::HostPath path, velmora::HostText name);
// Cuts the name to the buffer's size. An empty name leaves the buffer alone.
velmora::ErrorCode GetFileName(velmora::HostPath path, char* buffer, std::int32_t buffer_size);

// Null for a root.
velmora::HostPath GetParentPath(velmora::HostPath path);

// With the host's metadata cache on, an enumeration covers one page of a listing that the service
// links page by page; otherwise it covers the whole folder. A page that cannot be had is raised,
// and never passes for the end. `props` and `child` may be null, and a null folder or iterator has
// no children.
velmora::FileSysIterator BeginFolderEnumeration(velmora::HostPath folder,
                                                velmora::HostItemPropsRecord* props,
                                                velmora::HostPath* child);
bool ContinueFolderEnumeration(velmora::FileSysIterator iterator,
                               velmora::HostItemPropsRecord* props, velmora::HostPath* child);
void EndFolderEnumeration(velmora::FileSysIterator iterator) noexcept;

}  // namespace cirrolink
