#include "filesystem/transfer/download.h"

#include <utility>

#include "core/automation/test_report.h"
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

// Whether `file` can be the content that `metadata` describes. A reply can be framed correctly and
// hold only part of the item all the same, from a proxy or a faulty server; the size that the
// service gave for the item tells. A size of 0 tells nothing: it stands for none given, too.
bool HasItsSize(const AssetMetadata& metadata, host::FileView file) {
  const velmora::HostItemPropsRecord props = metadata.GetItemProps();
  const std::int64_t size = std::int64_t{props.file_size_high} << 32 | props.file_size_low;
  return size == 0 || file.Size() == size;
}

void ReportDecision(bool downloading) {
  if (!host::Protected(false, host::IsAutomationModeOn)) return;
  QBTestReport("Caching_Or_Downloading").PutBool("IsDownloadedOrCached", downloading);
}

// The item's metadata as it is now, when its version is no longer the one that `before` describes.
AssetMetadataPtr NewVersion(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                            const AssetMetadata& before) {
  AssetMetadataPtr now = CurrentMetadata(connector, auth, uri, nullptr);
  return now && now->GetVersionTag() != before.GetVersionTag() ? now : nullptr;
}

LocalCopy MakeLocalCopy(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                        const AssetMetadataPtr& known, bool show_progress) {
  host::TempFile file = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
  if (!file) return {};

  AssetMetadataPtr metadata = CurrentMetadata(connector, auth, uri, known);
  const ItemCache cache(connector, auth, uri);
  const ItemCache::Copy cached = metadata ? cache.Fetch(*metadata, file) : ItemCache::Copy::kNone;
  // The host's own copy stands for its version, whatever it holds.
  const bool current = cached == ItemCache::Copy::kHosts ||
                       (cached == ItemCache::Copy::kModules && HasItsSize(*metadata, file));
  ReportDecision(/*downloading=*/!current);
  if (current) return {StorageResult::Success, std::move(file), metadata};

  TransferProgress progress(TransferProgress::Direction::kDownload, connector, show_progress);
  const auto download = [&] {
    file.Clear();  // Of a cached copy or a download that is not the item.
    return connector.Download(auth, uri, file, metadata, {.progress = progress.Routine()});
  };
  StorageResult result = download();
  if (result != StorageResult::Success) return {result};
  if (metadata && !HasItsSize(*metadata, file)) {
    // Someone may have saved since the metadata was read. What the service says now is younger
    // than the content, so the content is had again to go with it.
    metadata = NewVersion(connector, auth, uri, *metadata);
    if (!metadata) return {StorageResult::Failure};
    result = download();
    if (result != StorageResult::Success) return {result};
    if (!HasItsSize(*metadata, file)) return {StorageResult::Failure};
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
