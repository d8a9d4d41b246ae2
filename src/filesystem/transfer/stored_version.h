// A save whose reply was lost may have been stored all the same.

#pragma once

#include "core/storage/storage_base.h"
#include "host/file.h"

namespace cirrolink {

// The item's current version when the content hash that the service states for it is that of
// `file`; null when it is not, or that cannot be told. A `uri` without an id names a new item by
// its name in its folder. For an upload whose outcome is unknown only: it costs a pass over the
// file. Never raises.
AssetMetadataPtr FindStoredVersion(TPStorageBase& connector, const AuthInfoPtr& auth,
                                   const AssetURI& uri, host::FileView file);

}  // namespace cirrolink
