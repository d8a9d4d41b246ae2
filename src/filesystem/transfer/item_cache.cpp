/*
 * Stores and fetches one item's content in the shared cache, under the connector's key, the
 * account's key and the URI's text. A copy is handed out only when its revision equals the version
 * tag that the caller holds.
 */
#include "filesystem/transfer/item_cache.h"

#include "core/accounts/account_manager.h"

namespace cirrolink {

ItemCache::ItemCache(const TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri)
    : enabled_(connector.IsCacheEnabled()),
      key_{connector.constants().GetConnectorKey(), GetAccountManager().AccountKeyForAuthInfo(auth),
           uri.ToString()} {}

ItemCache::Copy ItemCache::Fetch(const AssetMetadata& metadata, host::FileView destination) const {
  CacheManager& cache = GetCacheManager();
  // The copying comes last, so `destination` is not touched for an outdated copy.
  if (!enabled_ || !IsCachedCopyCurrent(metadata.GetVersionTag()) ||
      !cache.CopyCachedFile(key_, destination)) {
    return Copy::kNone;
  }
  return cache.GetOrigin(key_) == kFromHost ? Copy::kHosts : Copy::kModules;
}

void ItemCache::Keep(const AssetMetadata& metadata, host::FileView content) const {
  const std::string version_tag = metadata.GetVersionTag();
  // Content without a tag could not be found again, as IsCachedCopyCurrent refuses an empty one.
  if (enabled_ && !version_tag.empty()) {
    GetCacheManager().StoreFile(key_, version_tag, content, kUnversioned);
  }
}

bool ItemCache::IsCachedCopyCurrent(const std::string& version_tag) const {
  CacheManager& cache = GetCacheManager();
  return !version_tag.empty() && cache.GetRevision(key_) == version_tag && cache.IsCompatible(key_);
}

}  // namespace cirrolink
