#include "filesystem/transfer/upload.h"

#include "filesystem/transfer/conflicted_copy.h"
#include "filesystem/transfer/item_cache.h"
#include "filesystem/transfer/transfer_progress.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

UploadResult UploadItemOrCopy(TPStorageBase& connector, const AuthInfoPtr& auth,
                              const AssetURI& uri, host::FileView file, const SaveRequest& request,
                              const ProgressProc& progress) {
  const auto upload = [&](const AssetURI& target, bool force) -> UploadResult {
    AssetMetadataPtr metadata;
    const StorageResult result = connector.Upload(auth, target, file, metadata,
                                                  {.expected_version = request.version_tag,
                                                   .force = force,
                                                   .check_version = !force,
                                                   .progress = progress});
    return {result, result == StorageResult::Success ? metadata : nullptr};
  };

  if (request.is_new || !request.version_tag.value_or("").empty()) {
    UploadResult saved = upload(uri, /*force=*/request.is_new);
    if (saved.result != StorageResult::PreconditionFailed) return saved;
  }

  if (request.file_name.empty()) return {StorageResult::PreconditionFailed};
  const auto copy = NewConflictedCopyUri(connector, auth, uri, request.file_name);
  return copy ? upload(*copy, /*force=*/true) : UploadResult();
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
