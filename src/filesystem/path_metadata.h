// What the service says about the item that a path names. The path keeps the answer, so that the
// host's many questions about one item cost one request. Any of these may raise.

#pragma once

#include <string>

#include "filesystem/storage_path.h"

namespace cirrolink {

enum class MetadataFetch {
  kIfMissing,  // What the path keeps will do, whatever its age.
  kIfStale,
  // The folder with its children, or a bare page of them. With the host's metadata cache on, the
  // next page of the account's listing in progress, if it has one.
  kListing,
};

// The metadata is null exactly when the result is a failure.
struct MetadataResult {
  StorageResult result = StorageResult::Failure;
  AssetMetadataPtr metadata;
};

// With the host's metadata cache on, what is fetched also becomes the account's shared metadata.
MetadataResult GetAssetMetadataForPath(TPPathData& path,
                                       MetadataFetch fetch = MetadataFetch::kIfMissing);

// False for null, and for a bare page of children.
bool DescribesItem(const AssetMetadataPtr& metadata);

// These two ask the service only when the URI does not tell.

// Empty when it cannot be had.
std::string NameOfItem(TPPathData& path);
// Null for a root.
TPStoragePathname ParentOfItem(TPPathData& path);

}  // namespace cirrolink
