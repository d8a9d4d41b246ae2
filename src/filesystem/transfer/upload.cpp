#include "filesystem/transfer/upload.h"

#include <utility>

#include "filesystem/transfer/conflicted_copy.h"
#include "filesystem/transfer/item_cache.h"
#include "filesystem/transfer/stored_version.h"
#include "filesystem/transfer/transfer_progress.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

// Another computer may take the name of a conflicted copy first, even in the same second; a copy
// then tries the next names, up to this many in all.
constexpr int kMostConflictedCopyNames = 10;

UploadResult UploadItemOrCopy(TPStorageBase& connector, const AuthInfoPtr& auth,
                              const AssetURI& uri, host::FileView file, const SaveRequest& request,
                              const ProgressProc& progress) {
  // What the document is based on: the version that it was opened at or last saved in, or that of
  // an earlier save that the service holds though it could not tell.
  AssetURI target = uri;
  std::optional<std::string> version_tag = request.version_tag;
  bool is_new = request.is_new;
  if (const AssetMetadataPtr held =
          FindUnconfirmedUpload(connector, auth, uri, request.unconfirmed)) {
    target = held->GetUri();
    version_tag = held->GetVersionTag();
    is_new = false;
  }

  // A new item replaces nothing: a name in use answers PreconditionFailed.
  const auto upload = [&](const AssetURI& to, bool creates) -> UploadResult {
    AssetMetadataPtr metadata;
    const StorageResult result = connector.Upload(auth, to, file, metadata,
                                                  {.expected_version = version_tag,
                                                   .force = creates,
                                                   .check_version = !creates,
                                                   .create_new = creates,
                                                   .progress = progress});
    // A reply that was lost, broke off or could not be read leaves the outcome unknown: the
    // service may hold the content all the same, and the version with it is then the save's.
    if (result == StorageResult::Failure) {
      StoredVersion stored = FindStoredVersion(connector, auth, to, file);
      if (stored.metadata) return {StorageResult::Success, std::move(stored.metadata)};
      // The next save settles it.
      if (!stored.told) {
        UploadResult unknown = {result};
        host::Attempt([&] { unknown.unconfirmed = HashUnconfirmedUpload(file); });
        return unknown;
      }
    }
    return {result, result == StorageResult::Success ? metadata : nullptr};
  };

  UploadResult saved = {StorageResult::PreconditionFailed};
  if (is_new || !version_tag.value_or("").empty()) {
    saved = upload(target, is_new);
    if (saved.result != StorageResult::PreconditionFailed) return saved;
  }

  if (request.file_name.empty()) return saved;
  for (int tries = 0; tries < kMostConflictedCopyNames; ++tries) {
    const auto copy = NewConflictedCopyUri(connector, auth, uri, request.file_name);
    if (!copy) return {};
    saved = upload(*copy, /*is_new=*/true);
    if (saved.result != StorageResult::PreconditionFailed) return saved;
  }
  return saved;
}

}  // namespace

UploadResult UploadWithProgress(TPStorageBase& connector, const AuthInfoPtr& auth,
                                const AssetURI& uri, host::FileView file,
                                const SaveRequest& request) {
  if (uri.ToString().empty() || !file) return {StorageResult::BadRequest};

  // An error while the content is being cached does not undo the save.
  UploadResult saved;
  host::Attempt([&] {
    TransferProgress progress(TransferProgress::Direction::kUpload, connector,
                              request.show_progress);
    saved = UploadItemOrCopy(connector, auth, uri, file, request, progress.Routine());
    if (saved.metadata) {
      ItemCache(connector, auth, saved.metadata->GetUri()).Keep(*saved.metadata, file);
    }
  });
  if (saved.result != StorageResult::Success) {  // The earlier ones are still unsettled.
    saved.unconfirmed.insert(saved.unconfirmed.end(), request.unconfirmed.begin(),
                             request.unconfirmed.end());
  }
  return saved;
}

}  // namespace cirrolink
