#pragma once

#include "core/storage/storage_base.h"
#include "host/file.h"

namespace cirrolink {

struct LocalCopy {
  StorageResult result = StorageResult::Failure;
  // The whole content, standing at its start. Null unless the result is success.
  host::TempFile file;
  // Obtained before the content, so its version tag is never that of a version which `file` has not
  // seen. Null when it could not be had.
  AssetMetadataPtr metadata;
};

// Makes a working file with the item's content: from the cache when that holds the current version,
// else by a download, which is then cached. Content of another length than the service gave for the
// item is neither used nor cached, except a copy that the host put in the cache, which stands for
// its version. Of a download of another length, the item may have changed meanwhile: when its
// version has moved, the new version is downloaded, and the open fails when that does not have its
// length either. `known` may be null, and saves a request while it is fresh. Never raises.
LocalCopy DownloadOrOpenCached(TPStorageBase& connector, const AuthInfoPtr& auth,
                               const AssetURI& uri, const AssetMetadataPtr& known,
                               bool show_progress);

}  // namespace cirrolink
