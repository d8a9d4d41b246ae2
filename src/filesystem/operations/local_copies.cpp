#include "filesystem/operations/local_copies.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "filesystem/cache/cache_manager.h"
#include "filesystem/open_file.h"
#include "filesystem/path_metadata.h"
#include "filesystem/plain_name.h"
#include "filesystem/transfer/download.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

constexpr char kLocalPath[] = "localFileQBPathName";
constexpr char kPathType[] = "QBPathName";
constexpr char kReplaceCache[] = "replaceConnectorCache";

std::optional<std::string> WorkingCopyText(const ItemRequest& request, const char* key) {
  const auto file =
      static_cast<velmora::FileSysFile>(request.parameters.GetPointer(key, "QBMDFile"));
  return file ? FileHandle::Get(file).hostFile.path().ToText() : std::nullopt;
}

// Empty unless it is safe as part of a local name: the service chooses what an item is called.
std::string GetFileExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return IsPlainName(extension) ? extension : "";
}

void AddExtension(host::TempFile& file, const std::string& extension) {
  if (extension.empty()) return;
  if (const auto text = file.path().ToText()) {
    file.MoveTo(host::PathFromText(*text + "." + extension));
  }
}

// The version that the host's copy of the item stands for: that of the document of the item that
// the host has open, or else of the one that it closed last. The cache may have taken in a newer
// version since that document was opened, and the host may have its copy from that one: the copy
// is kept only while the cache holds no other. Nothing when the copy cannot be told to stand for
// one version.
std::optional<std::string> VersionOfHostsCopy(const CacheKey& key, const AssetURI& uri) {
  CacheManager& cache = GetCacheManager();
  const std::vector<std::string> open =
      VersionsOfOpenDocuments(key.connector_key, key.account_id, uri);
  std::optional<std::string> version =
      open.empty() ? cache.VersionClosedAt(key) : std::optional(open.front());
  const bool one_version =
      std::ranges::all_of(open, [&](const auto& each) { return each == version; });
  const std::string cached = cache.GetRevision(key);
  if (!version || version->empty() || !one_version || (!cached.empty() && cached != *version)) {
    return std::nullopt;
  }
  return version;
}

bool StoreAsCachedCopy(const ItemRequest& request) {
  const host::FileView file =
      static_cast<velmora::HostFile>(request.parameters.GetPointer(kReplaceCache, "QBFile"));
  const TPPathData& path = *request.path;
  const CacheKey key = {path.connectorKey, path.accountId, path.uri.ToString()};
  if (!file || key.uri.empty()) return false;

  CacheManager& cache = GetCacheManager();
  const auto* given =
      static_cast<const char*>(request.parameters.GetPointer("tarvelloVersion", "const char*"));
  const std::string version = given && *given ? given : cache.GetTarvelloVersion(key);
  const std::optional<std::string> revision = VersionOfHostsCopy(key, path.uri);
  return !version.empty() && revision &&
         cache.StoreFile(key, *revision, file, version, kFromHost) == StoreResult::kStored;
}

}  // namespace

bool AreWorkingCopiesDifferent(const ItemRequest& request) {
  const auto first = WorkingCopyText(request, "QBMDFile1");
  const auto second = WorkingCopyText(request, "QBMDFile2");
  return first && second && first != second;
}

bool AcquireLocalCopy(const ItemRequest& request) {
  TPPathData& path = *request.path;
  TPStorageBase* connector = path.connector();
  const AuthInfoPtr auth = path.auth();
  if (!connector || !auth) return false;

  const bool show_progress = request.parameters.GetBool("showDownloadProgress", true);
  LocalCopy copy = DownloadOrOpenCached(*connector, auth, path.uri,
                                        GetAssetMetadataForPath(path).metadata, show_progress);
  if (copy.result != StorageResult::Success) return false;
  AddExtension(copy.file, GetFileExtension(NameOfItem(path)));

  // The file is given up only once the caller is sure to learn of it.
  request.parameters.PutPointer(kLocalPath, kPathType, copy.file.path().get());
  return copy.file.Keep().Release() != nullptr;
}

bool ReleaseLocalCopy(const ItemRequest& request) {
  const auto path =
      static_cast<velmora::HostPath>(request.parameters.GetPointer(kLocalPath, kPathType));
  // Unlike a file that is gone already, a raised error leaves the path with the caller.
  return path && host::Protected(false, [&] {
           host::VelmSupport().RemoveFile(nullptr, path);
           const host::Path released({nullptr, path});
           return true;
         });
}

bool ReplaceConnectorCache(const ItemRequest& request) {
  const bool stored = host::Protected(false, [&] { return StoreAsCachedCopy(request); });
  request.parameters.PutBool(kReplaceCache, stored);
  return stored;
}

bool PurgeConnectorCache(const ItemRequest& request) {
  const std::string connector_key = request.String(kConnectorKeyParameter);
  const std::string account_id = request.String("accountId");
  const bool names_account = !connector_key.empty() && !account_id.empty();
  if (names_account) {
    GetCacheManager().Purge(connector_key, account_id,
                            {.respectFTPDF = request.parameters.GetBool("respectFTPDF", false),
                             .expiresInHrs = request.parameters.GetInt64("expiresInHrs", 0)});
  }
  request.parameters.PutBool("PurgeConnectorCache", names_account);
  return names_account;
}

}  // namespace cirrolink
