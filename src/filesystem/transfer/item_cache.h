#pragma once

#include "core/storage/storage_base.h"
#include "filesystem/cache/cache_manager.h"

namespace cirrolink {

// One item's place in the cache, as a transfer sees it: content under a version tag. Nothing is
// kept or found without a tag, or for a connector that does not cache.
class ItemCache {
 public:
  ItemCache(const TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri);

  enum class Copy {
    kNone,
    kModules,  // Downloaded or uploaded by the module.
    kHosts,    // Put in the cache by the host.
  };

  // Whose copy is now in `destination`, when the cache holds one of the version that `metadata`
  // describes.
  Copy Fetch(const AssetMetadata& metadata, host::FileView destination) const;
  // `metadata` must not be younger than `content`, or it may describe someone else's version.
  void Keep(const AssetMetadata& metadata, host::FileView content) const;

 private:
  bool IsCachedCopyCurrent(const std::string& version_tag) const;

  bool enabled_;
  CacheKey key_;
};

}  // namespace cirrolink
