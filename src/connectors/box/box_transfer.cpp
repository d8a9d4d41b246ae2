// Box items: their metadata, and their content down and up.

#include "connectors/box/box_asset_metadata.h"
#include "connectors/box/box_constants.h"
#include "connectors/box/box_requests.h"
#include "connectors/box/box_status.h"
#include "connectors/box/box_storage.h"
#include "connectors/box/box_upload.h"
#include "connectors/common/upload.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

// These codes come from the body of an error reply and tell apart causes that share one HTTP
// status.
constexpr char kInsufficientPermissions[] = "access_denied_insufficient_permissions";
constexpr char kStorageLimitExceeded[] = "storage_limit_exceeded";
constexpr char kItemNameInUse[] = "item_name_in_use";

// Whether the account may upload a file of `size` bytes. Success when it may. A limit of 0 or less
// is what an account gets whose user info named none, and it sets no bound.
StorageResult CheckUploadLimit(const AuthInfoPtr& auth, std::int64_t size) {
  const host::CabinetView tokens = auth->tokens();
  // A missing key is a failure, unlike a key that holds 0, which sets no bound.
  if (!tokens || !tokens.Has(kMaxUploadSizeKey)) return StorageResult::Failure;
  const std::int64_t limit = tokens.GetInt64(kMaxUploadSizeKey, 0);
  // The limit itself is still allowed: with a limit of 100, a size of 100 passes and 101 is too
  // large.
  return limit > 0 && size > limit ? StorageResult::TooLarge : StorageResult::Success;
}

}  // namespace

StorageResult BoxStorageImpl::GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                                          AssetMetadataPtr& metadata, bool) {
  return host::Protected(StorageResult::Failure, [&] {
    // Without an id the request would have no URL.
    if (uri.GetId().empty()) return StorageResult::Failure;

    // The URI's kind picks both the endpoint and the extra fields, so a folder's id in a file's
    // URI would be looked up among the files.
    const auto reply = SendBoxMetaDataRequest(
        std::make_shared<BoxMetaDataRequest>(auth, uri.GetId(), uri.IsFolder()));
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return MapBoxStatus(reply->status);
    // Assigned only on success; after any other result the caller's pointer is as it was.
    metadata = std::make_shared<BoxAssetMetadata>(std::move(reply->payload));
    return StorageResult::Success;
  });
}

StorageResult BoxStorageImpl::Download(const AuthInfoPtr& auth, const AssetURI& uri,
                                       host::TempFile& file, const AssetMetadataPtr& metadata,
                                       const DownloadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    const auto* item = dynamic_cast<const BoxAssetMetadata*>(metadata.get());
    // Metadata is optional here. When it is null or of another kind, the check is passed over and
    // Box's own reply decides.
    if (item && !item->CanDownload()) return StorageResult::DownloadNotPermitted;
    // Tested before the request is made, because its constructor raises for an empty id.
    if (uri.GetId().empty()) return StorageResult::Failure;

    const auto reply = SendBoxFileGetRequest(std::make_shared<BoxFileGetRequest>(
        auth, uri.GetId(), options.version, file, options.progress));
    if (!reply) return StorageResult::Failure;
    switch (reply->status) {
      case http::kOk:
        return StorageResult::Success;
      case http::kForbidden:
        // Only this code says that the item may not be downloaded. A 403 with another code, or
        // with none, is reported as Forbidden.
        return reply->payload.code == kInsufficientPermissions ? StorageResult::DownloadNotPermitted
                                                               : StorageResult::Forbidden;
      default:
        return MapBoxStatus(reply->status);
    }
  });
}

StorageResult BoxStorageImpl::Upload(const AuthInfoPtr& auth, const AssetURI& uri,
                                     host::FileView file, AssetMetadataPtr& metadata,
                                     const UploadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    // Must come first, because CheckUploadLimit reads the tokens through this pointer.
    if (!auth) return StorageResult::Failure;
    if (const auto result = CheckVersion(*this, auth, uri, options);
        result != StorageResult::Success) {
      return result;
    }
    if (!file || uri.GetName().empty()) return StorageResult::BadRequest;
    // Measures the document alone, without the multipart framing, and before the request's
    // constructor copies it into a body.
    if (const auto result = CheckUploadLimit(auth, file.Size()); result != StorageResult::Success) {
      return result;
    }

    // The id alone decides between a new file and a new version. Id "12" with parent "7" gives
    // only the item id "12"; an empty id with parent "7" gives only the parent. With both empty
    // there is no place to upload to, and the result is BadRequest.
    const bool is_new = uri.GetId().empty();
    const BoxUpload upload = {.name = uri.GetName(),
                              .item_id = is_new ? std::nullopt : std::optional(uri.GetId()),
                              .parent_id = is_new && !uri.GetParentId().empty()
                                               ? std::optional(uri.GetParentId())
                                               : std::nullopt,
                              .layout = ChosenBoxBodyLayout()};
    if (!upload.item_id && !upload.parent_id) return StorageResult::BadRequest;

    const auto reply =
        SendBoxFilePutRequest(std::make_shared<BoxFilePutRequest>(auth, file, upload, options));
    if (!reply) return StorageResult::Failure;
    switch (reply->status) {
      case http::kOk:
      // Handled here because MapBoxStatus does not count 201 as success.
      case http::kCreated: {
        const auto& entries = reply->payload.entries;
        // The first entry is the stored file. An empty list still means success but leaves the
        // metadata null, so callers must test the pointer.
        metadata = entries.empty() ? nullptr : std::make_shared<BoxAssetMetadata>(entries.front());
        return StorageResult::Success;
      }
      case http::kConflict:
        // A taken name is a failed precondition only when the caller insisted on creating a new
        // file; any other conflict is a bad request.
        return options.create_new && reply->payload.code == kItemNameInUse
                   ? StorageResult::PreconditionFailed
                   : StorageResult::BadRequest;
      case http::kLengthRequired:
        return StorageResult::BadRequest;
      case http::kForbidden:
        // Any other refusal is Unauthorized here, whereas Download reports it as Forbidden.
        return reply->payload.code == kStorageLimitExceeded ? StorageResult::InsufficientStorage
                                                            : StorageResult::Unauthorized;
      // Answers the If-Match condition that BoxFilePutRequest can set for a new version.
      case http::kPreconditionFailed:
        return StorageResult::PreconditionFailed;
      default:
        return MapBoxStatus(reply->status);
    }
  });
}

}  // namespace cirrolink
