#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "filesystem/cache/cache_store.h"
#include "host/file.h"
#include "host/path.h"

namespace cirrolink {

inline constexpr std::int64_t kCacheQuota = std::int64_t{100} * 1024 * 1024;  // For each account.

struct CacheKey {
  std::string connector_key;
  std::string account_id;
  std::string uri;  // The text of the item's AssetURI.
};

// The local copies of cloud documents: one CacheStore for each account, under "CCache" in the
// user's profile.
//
// Nothing here raises. A cache that cannot be reached or read is an empty one, and stores nothing.
class CacheManager {
 public:
  // Empty for an item that is not cached.
  std::string GetRevision(const CacheKey& key);
  std::string GetTarvelloVersion(const CacheKey& key);
  // kFromHost, or empty for the module's own copy and for an item that is not cached.
  std::string GetOrigin(const CacheKey& key);
  // In memory only. Answers the revision that the item has afterwards.
  std::string SetRevision(const CacheKey& key, const std::string& revision);

  // See CacheStore for these two.
  void NoteClosedAt(const CacheKey& key, const std::string& version);
  std::optional<std::string> VersionClosedAt(const CacheKey& key);

  // Whether the item's copy was made for a host like this one.
  bool IsCompatible(const CacheKey& key);

  // See CacheStore for these three.
  StoreResult StoreFile(const CacheKey& key, const std::string& revision, host::FileView source,
                        const std::string& version, std::string_view origin = {});
  bool CopyCachedFile(const CacheKey& key, host::FileView destination);
  void Purge(const std::string& connector_key, const std::string& account_id,
             const PurgeOptions& options);

  // Deletes all that the account has in the cache.
  void RemoveStore(const std::string& connector_key, const std::string& account_id);

 private:
  // Raises when the account can have no store.
  CacheStore& GetStore(const std::string& connector_key, const std::string& account_id);
  CacheStore& GetStore(const CacheKey& key) { return GetStore(key.connector_key, key.account_id); }
  std::string ReadMember(const CacheKey& key, std::string CacheEntry::*member);

  host::Path root_;
  std::map<std::pair<std::string, std::string>, CacheStore> stores_;
};

// The process-wide manager. Clearing it, at unload, leaves the disk as it is.
CacheManager& GetCacheManager();
void ClearCacheManager();

}  // namespace cirrolink
