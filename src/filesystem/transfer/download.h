#pragma once

#include "core/storage/storage_base.h"
#include "host/file.h"

namespace cirrolink {

struct LocalCopy {
  StorageResult result = StorageResult::Failure;
  // The whole content, standing at its start. Null unless the result is success.
  host::TempFile file;
  // Obtained before the content, or shown by its content hash to describe the content, so its
  // version tag is never that of a version which `file` has not seen. Null when it could not be
  // had.
  AssetMetadataPtr metadata;
};

// Makes a working file with the item's content: from the cache when that holds the current version,
// else by a download, which is then cached. Content is taken for the item's when it has the length
// that the service gave, other than 0, or else the hash of the content that the service gave, or
// when the service gave neither length nor hash; a copy that the host put in the cache stands for
// its version whatever it holds. Of a download that is none of these, the metadata is read again:
// the content is taken when it has the hash given now, and the item is downloaded again when its
// version has moved; otherwise the download fails, and nothing of it is cached. `known` may be
// null, and saves a request while it is fresh. Never raises.
LocalCopy DownloadOrOpenCached(TPStorageBase& connector, const AuthInfoPtr& auth,
                               const AssetURI& uri, const AssetMetadataPtr& known,
                               bool show_progress);

}  // namespace cirrolink
