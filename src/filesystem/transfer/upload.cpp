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
  // A new item replaces nothing: a name in use answers PreconditionFailed.
  const auto upload = [&](const AssetURI& target, bool is_new) -> UploadResult {
    AssetMetadataPtr metadata;
    const StorageResult result = connector.Upload(auth, target, file, metadata,
                                                  {.expected_version = request.version_tag,
                                                   .force = is_new,
                                                   .check_version = !is_new,
                                                   .create_new = is_new,
                                                   .progress = progress});
    // A reply that was lost, broke off or could not be read leaves the outcome unknown: the
    // service may hold the content all the same, and the version with it is then the save's.
    if (result == StorageResult::Failure) {
      if (AssetMetadataPtr stored = FindStoredVersion(connector, auth, target, file)) {
        return {StorageResult::Success, std::move(stored)};
      }
    }
    return {result, result == StorageResult::Success ? metadata : nullptr};
  };

  UploadResult saved = {StorageResult::PreconditionFailed};
  if (request.is_new || !request.version_tag.value_or("").empty()) {
    saved = upload(uri, request.is_new);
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
  return saved;
}

}  // namespace cirrolink
