// A save whose reply was lost may have been stored all the same.

#pragma once

#include <vector>

#include "core/storage/content_hash.h"
#include "core/storage/storage_base.h"
#include "host/file.h"

namespace cirrolink {

struct StoredVersion {
  // The item's current version, when the content hash that the service states for it is that of
  // the file.
  AssetMetadataPtr metadata;
  // Whether the service told: when it did not, the upload may have been stored, or may be yet.
  bool told = false;
};

// Reads the item back after an upload whose outcome is unknown. A `uri` without an id names a new
// item by its name in its folder. It costs a pass over the file once the service has stated a
// hash. Never raises.
StoredVersion FindStoredVersion(TPStorageBase& connector, const AuthInfoPtr& auth,
                                const AssetURI& uri, host::FileView file);

// The hashes of every kind that a service states, of the content of an upload whose outcome the
// service could not tell, for the next save to find it by. Costs a pass over the file. Raises as
// the file's reads do.
std::vector<ContentHash> HashUnconfirmedUpload(host::FileView file);

// The current version of the item, or for a `uri` without an id of a file of its name in its
// folder, whose stated content hash is one of `hashes`: the version of an unconfirmed upload. Null
// when there is none, or that cannot be told. Never raises.
AssetMetadataPtr FindUnconfirmedUpload(TPStorageBase& connector, const AuthInfoPtr& auth,
                                       const AssetURI& uri, const std::vector<ContentHash>& hashes);

}  // namespace cirrolink
