/*
 * Moves file content to and from OneDrive. Download reads an item by its id, while Upload writes
 * to a name inside a parent folder, in one PUT or through an upload session depending on size.
 * Because the write goes by name, the file found there may not be the document that the caller
 * means; CheckFileAt makes that comparison for sessions. Both directions work on the base that
 * GetApiBaseUri gives.
 */
#include <utility>

#include "connectors/common/upload.h"
#include "connectors/common/upload_session.h"
#include "connectors/onedrive/onedrive_metadata.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "connectors/onedrive/onedrive_storage.h"
#include "host/protected.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

// A service that says nothing of the item it stored leaves the caller without metadata.
AssetMetadataPtr MetadataOf(DriveItem item) {
  if (item.id.empty()) return nullptr;
  return std::make_shared<OneDrivePersonalAssetMetadata>(std::move(item));
}

}  // namespace

StorageResult OneDriveStorageImpl::Download(const AuthInfoPtr& auth, const AssetURI& uri,
                                            host::TempFile& file, const AssetMetadataPtr&,
                                            const DownloadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    if (uri.GetId().empty()) return StorageResult::Failure;
    const std::string base = GetApiBaseUri(auth);
    if (base.empty()) return WithoutApiBase(auth);

    const auto reply = SendOneDriveFileGetRequest(
        std::make_shared<OneDriveFileGetRequest>(auth, base, uri.GetId(), file, options.progress));
    if (!reply) return StorageResult::Failure;
    // The content has gone to `file` through the request, so a 200 leaves nothing to copy here.
    if (reply->status == http::kOk) return StorageResult::Success;
    return MapOneDriveStatus(auth, reply->status);
  });
}

StorageResult OneDriveStorageImpl::Upload(const AuthInfoPtr& auth, const AssetURI& uri,
                                          host::FileView file, AssetMetadataPtr& metadata,
                                          const UploadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!file) return StorageResult::BadRequest;
    const std::int64_t size = file.Size();
    // The limit is one byte below 10 GiB: 10737418239 bytes pass, 10737418240 are TooLarge. This
    // is tested before any request is sent.
    if (size > kLargestUpload) return StorageResult::TooLarge;
    if (const StorageResult checked = CheckVersion(*this, auth, uri, options);
        checked != StorageResult::Success) {
      return checked;
    }
    // The destination is built from the parent's id and the name, and ItemUrl and NamedChildUrl
    // raise when theirs is empty.
    if (uri.GetParentId().empty() || !uri.HasName()) return StorageResult::BadRequest;
    const std::string base = GetApiBaseUri(auth);
    if (base.empty()) return WithoutApiBase(auth);

    const std::string destination = ChildUrl(base, uri.GetParentId(), uri.GetName());
    WebResponsePtr<DriveItem> reply;
    // A file of exactly kLargestSimpleUpload bytes still goes in one PUT.
    if (size > kLargestSimpleUpload) {
      const bool has_sessions = onedrive::UsesGraph() || onedrive::UsesBusinessV2();
      const std::string url =
          destination + (has_sessions ? "createUploadSession" : "upload.createSession");
      // The session goes to the name, and replaces whatever file has it then.
      const std::string file_at_name = NamedChildUrl(base, uri.GetParentId(), uri.GetName());
      // The first callback builds the session request from the options it is handed, which need
      // not be the caller's; the second answers whether the file now at the name may be replaced.
      // Both capture locals by reference and must not outlive this call.
      reply = UploadThroughSession(
          [&](const UploadOptions& asked) {
            return std::make_shared<CreateUploadSessionRequest>(auth, url, asked);
          },
          options, [&] { return CheckFileAt(auth, file_at_name, uri, options); }, file);
    } else {
      reply = SendRequest(
          std::make_shared<FilePutRequest>(auth, destination + "content", file, options),
          ParseDriveItemResponse);
    }

    if (!reply) return StorageResult::Failure;
    switch (reply->status) {
      case http::kOk:
      case http::kCreated:
        // May become null although the upload succeeded, so callers cannot take Success as a
        // promise of metadata.
        metadata = MetadataOf(std::move(reply->payload));
        return StorageResult::Success;
      case http::kConflict:
        // When a new file was asked for, a conflict means that the name is taken, which is a
        // failed precondition. These cases return directly and so never probe the API.
        return options.create_new ? StorageResult::PreconditionFailed : StorageResult::BadRequest;
      case http::kLengthRequired:
        return StorageResult::BadRequest;
      default:
        // A 202 for the last chunk among them: the service does not hold the whole file.
        return MapOneDriveStatus(auth, reply->status);
    }
  });
}

StorageResult OneDriveStorageImpl::CheckFileAt(const AuthInfoPtr& auth, std::string address,
                                               const AssetURI& uri, const UploadOptions& options) {
  const auto reply = SendOneDriveMetaDataRequest(
      std::make_shared<OneDriveMetaDataRequest>(auth, std::move(address)));
  if (!reply) return StorageResult::Failure;
  // Handled before MapOneDriveStatus, since a missing file is an expected answer here and needs no
  // probe.
  if (reply->status == http::kNotFound) return StorageResult::PreconditionFailed;
  if (reply->status != http::kOk) return MapOneDriveStatus(auth, reply->status);
  // If document "A" was renamed and a file "B" now has its old name, the ids differ and "B" is not
  // overwritten.
  if (reply->payload.id != uri.GetId()) return StorageResult::PreconditionFailed;
  // The cTag follows the content and not the item's other properties, so a change of metadata
  // alone does not count as a new version.
  return CompareVersion(reply->payload.cTag, options, Untagged::kCannotTell);
}

}  // namespace cirrolink
