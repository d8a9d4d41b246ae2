#include "filesystem/transfer/download.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/automation/test_report.h"
#include "core/storage/content_hash.h"
#include "filesystem/transfer/item_cache.h"
#include "filesystem/transfer/transfer_progress.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

AssetMetadataPtr CurrentMetadata(TPStorageBase& connector, const AuthInfoPtr& auth,
                                 const AssetURI& uri, const AssetMetadataPtr& known) {
  if (known && !known->IsStale() && !known->GetVersionTag().empty()) {
    if (AssetMetadataPtr copy = connector.CloneMetadata(*known)) return copy;
  }
  AssetMetadataPtr fetched;
  const StorageResult result = connector.GetMetadata(auth, uri, fetched, /*want_listing=*/false);
  return result == StorageResult::Success ? fetched : nullptr;
}

// Judges whether a file is the content that an item's metadata describes. A reply can be framed
// correctly and hold only part of the item all the same, from a proxy or a faulty server; and a
// service may state the size of something else than the content, such as a preview of it, or a
// size of 0. A size other than 0 settles it at no cost when it is the file's; else the hash of the
// content that the service gave does, which takes a pass over the whole file, made once while the
// file stays as it is.
class ContentJudge {
 public:
  explicit ContentJudge(host::FileView file) : file_(file) {}

  // Content of which the service states neither a size nor a hash is taken as it came.
  bool IsContentOf(const AssetMetadata& metadata) {
    const std::int64_t size = StatedSize(metadata);
    if (size != 0 && file_.Size() == size) return true;
    if (metadata.GetContentHash()) return HasItsHash(metadata);
    return size == 0;
  }

  // False when the service gave no hash. May raise, as the file's reads do.
  bool HasItsHash(const AssetMetadata& metadata) {
    const std::optional<ContentHash> stated = metadata.GetContentHash();
    if (!stated) return false;
    if (!reckoned_ || reckoned_->kind != stated->kind) reckoned_ = HashFile(file_, stated->kind);
    return *reckoned_ == *stated;
  }

  // Whenever the file has changed.
  void Forget() { reckoned_.reset(); }

 private:
  // A size of 0 tells nothing: it stands for none given, too. An empty file hashes at once.
  static std::int64_t StatedSize(const AssetMetadata& metadata) {
    const velmora::HostItemPropsRecord props = metadata.GetItemProps();
    return std::int64_t{props.file_size_high} << 32 | props.file_size_low;
  }

  host::FileView file_;
  std::optional<ContentHash> reckoned_;
};

void ReportDecision(bool downloading) {
  if (!host::Protected(false, host::IsAutomationModeOn)) return;
  QBTestReport("Caching_Or_Downloading").PutBool("IsDownloadedOrCached", downloading);
}

LocalCopy MakeLocalCopy(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                        const AssetMetadataPtr& known, bool show_progress) {
  host::TempFile file = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
  if (!file) return {};

  AssetMetadataPtr metadata = CurrentMetadata(connector, auth, uri, known);
  const ItemCache cache(connector, auth, uri);
  ContentJudge judge(file);
  const ItemCache::Copy cached = metadata ? cache.Fetch(*metadata, file) : ItemCache::Copy::kNone;
  // The host's own copy stands for its version, whatever it holds.
  const bool current = cached == ItemCache::Copy::kHosts ||
                       (cached == ItemCache::Copy::kModules && judge.IsContentOf(*metadata));
  ReportDecision(/*downloading=*/!current);
  if (current) return {StorageResult::Success, std::move(file), metadata};

  TransferProgress progress(TransferProgress::Direction::kDownload, connector, show_progress);
  const auto download = [&] {
    file.Clear();  // Of a cached copy or a download that is not the item.
    judge.Forget();
    return connector.Download(auth, uri, file, metadata, {.progress = progress.Routine()});
  };
  StorageResult result = download();
  if (result != StorageResult::Success) return {result};
  if (metadata && !judge.IsContentOf(*metadata)) {
    // Someone may have saved since the metadata was read, or it came without a hash. What the
    // service says now is younger than the content: only its hash can show the content to be that
    // version. Without that, a version that has moved is downloaded again.
    AssetMetadataPtr now = CurrentMetadata(connector, auth, uri, nullptr);
    if (!now) return {StorageResult::Failure};
    const bool moved = now->GetVersionTag() != metadata->GetVersionTag();
    metadata = std::move(now);
    if (!judge.HasItsHash(*metadata)) {
      if (!moved) return {StorageResult::Failure};
      result = download();
      if (result != StorageResult::Success) return {result};
      if (!judge.IsContentOf(*metadata)) return {StorageResult::Failure};
    }
  }

  if (metadata) cache.Keep(*metadata, file);
  file.Seek(0);
  return {result, std::move(file), metadata};
}

}  // namespace

LocalCopy DownloadOrOpenCached(TPStorageBase& connector, const AuthInfoPtr& auth,
                               const AssetURI& uri, const AssetMetadataPtr& known,
                               bool show_progress) {
  if (uri.ToString().empty()) return {};
  return host::Protected(LocalCopy(),
                         [&] { return MakeLocalCopy(connector, auth, uri, known, show_progress); });
}

}  // namespace cirrolink
