#include "filesystem/cache/cache_manager.h"

#include "host/application.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr char kCompatibilitySection[] = "Tarvello";

host::Path FindRoot() {
  return host::ChildOf(host::ChildOf(host::UserDataFolder(), "CCache"),
                       host::IsFreeEdition() ? "R" : "A");
}

bool IsVersionOfThisHost(const std::string& version) {
  return !version.empty() &&
         host::ReadPreferenceValue(kCompatibilitySection, "compatibility_range") &&
         host::ReadPreferenceValue(kCompatibilitySection, "compatibility_version") == version;
}

}  // namespace

std::string CacheManager::GetRevision(const CacheKey& key) {
  return ReadMember(key, &CacheEntry::Rev);
}

std::string CacheManager::GetTarvelloVersion(const CacheKey& key) {
  return ReadMember(key, &CacheEntry::tarvelloVersion);
}

std::string CacheManager::GetOrigin(const CacheKey& key) {
  return ReadMember(key, &CacheEntry::origin);
}

std::string CacheManager::SetRevision(const CacheKey& key, const std::string& revision) {
  host::Attempt([&] { GetStore(key).SetRevision(key.uri, revision); });
  return GetRevision(key);
}

void CacheManager::NoteClosedAt(const CacheKey& key, const std::string& version) {
  host::Attempt([&] { GetStore(key).NoteClosedAt(key.uri, version); });
}

std::optional<std::string> CacheManager::VersionClosedAt(const CacheKey& key) {
  return host::Protected(std::optional<std::string>(),
                         [&] { return GetStore(key).VersionClosedAt(key.uri); });
}

bool CacheManager::IsCompatible(const CacheKey& key) {
  return host::Protected(false, [&] {
    const std::string version = GetTarvelloVersion(key);
    return version == kUnversioned || IsVersionOfThisHost(version);
  });
}

StoreResult CacheManager::StoreFile(const CacheKey& key, const std::string& revision,
                                    host::FileView source, const std::string& version,
                                    std::string_view origin) {
  return host::Protected(StoreResult::kNotStored, [&] {
    return GetStore(key).StoreFile(key.uri, revision, source, version, origin);
  });
}

bool CacheManager::CopyCachedFile(const CacheKey& key, host::FileView destination) {
  return host::Protected(false, [&] { return GetStore(key).CopyCachedFile(key.uri, destination); });
}

void CacheManager::Purge(const std::string& connector_key, const std::string& account_id,
                         const PurgeOptions& options) {
  host::Attempt([&] { GetStore(connector_key, account_id).Purge(options); });
}

void CacheManager::RemoveStore(const std::string& connector_key, const std::string& account_id) {
  host::Attempt([&] {
    GetStore(connector_key, account_id).DeleteStoreFiles();
    stores_.erase({connector_key, account_id});
  });
}

CacheStore& CacheManager::GetStore(const std::string& connector_key,
                                   const std::string& account_id) {
  if (!root_) root_ = FindRoot();
  return stores_
      .try_emplace({connector_key, account_id}, root_, connector_key, account_id, kCacheQuota)
      .first->second;
}

std::string CacheManager::ReadMember(const CacheKey& key, std::string CacheEntry::*member) {
  return host::Protected(std::string(), [&] {
    const CacheEntry* entry = GetStore(key).index().Find(key.uri);
    return entry ? entry->*member : std::string();
  });
}

CacheManager& GetCacheManager() {
  static CacheManager manager;
  return manager;
}

void ClearCacheManager() { GetCacheManager() = {}; }

}  // namespace cirrolink
