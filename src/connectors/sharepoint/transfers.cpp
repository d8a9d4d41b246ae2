// Content: download, simple and session upload, and what a browser address stands for.

#include <utility>

#include "connectors/common/download.h"
#include "connectors/common/microsoft.h"
#include "connectors/common/upload.h"
#include "connectors/common/upload_session.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_replies.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

constexpr std::int64_t kLargestUpload = std::int64_t{250} * 1024 * 1024 * 1024;

// Where an upload goes: the item itself, or a name in a folder. `action` is "content" or
// "createUploadSession".
std::string UploadUrl(const LibraryOfItem& library, const AssetURI& uri, bool by_id,
                      std::string_view action) {
  std::string url = GraphBaseUrl() + "drives/" + EncodeId(library.drive_id);
  if (by_id) return url + "/items/" + EncodeId(uri.GetId()) + "/" + std::string(action);
  if (library.at_root) {
    url += "/root:/";
    if (const std::string folder = EncodeFolderPath(library.folder_path); !folder.empty()) {
      url += folder + "/";
    }
  } else {
    url += "/items/" + EncodeId(uri.GetParentId()) + ":/";
  }
  return url + EncodeName(uri.GetName()) + ":/" + std::string(action);
}

class SharePointFileGetMimeRequest final : public AuthenticatedWebRequest {
 public:
  SharePointFileGetMimeRequest(AuthInfoPtr auth, std::string_view document_url)
      : AuthenticatedWebRequest(std::move(auth)) {
    host::Require(!document_url.empty());
    url_ = GraphBaseUrl() + "shares/" + EncodeId(MakeSharingId(document_url)) +
           "/driveItem?expand=publication,permissions";
    SetApiHeaders();
  }
};

}  // namespace

WebResponsePtr<SharePointFileMimeData> ParseSharePointMimeResponse(const HttpReply& reply) {
  return ParseJsonResponse<SharePointFileMimeData>(reply, [](const JSONValue& json) {
    return SharePointFileMimeData{JsonText(json, "[file][mimeType]"), JsonText(json, "[id]"),
                                  JsonText(json, "[parentReference][driveId]")};
  });
}

StorageResult SharePointStorageImpl::Download(const AuthInfoPtr& auth, const AssetURI& uri,
                                              host::TempFile& file,
                                              const AssetMetadataPtr& metadata,
                                              const DownloadOptions& options) {
  return host::Protected(Failure, [&] {
    if (uri.GetId().empty()) return Failure;
    std::string drive_id = uri.GetDriveId();
    if (const auto known = DynamicCastSharePointPersonalAssetMetadata(metadata);
        drive_id.empty() && known) {
      drive_id = known->ParentDriveId();
    }
    if (drive_id.empty()) drive_id = LibraryOfItem::Find(auth, uri).drive_id;
    if (drive_id.empty()) return BadRequest;

    const std::string url = GraphBaseUrl() + "drives/" + EncodeId(drive_id) + "/items/" +
                            EncodeId(uri.GetId()) + "/content";
    const auto reply =
        SendRequest(std::make_shared<DownloadRequest>(auth, url, file, options.progress),
                    ParseFileDataResponse);
    if (!reply) return Failure;
    return reply->status == http::kOk ? Success : MapSharePointStatus(reply->status);
  });
}

StorageResult SharePointStorageImpl::Upload(const AuthInfoPtr& auth, const AssetURI& uri,
                                            host::FileView file, AssetMetadataPtr& metadata,
                                            const UploadOptions& asked) {
  return host::Protected(Failure, [&] {
    UploadOptions options = asked;
    if (options.expected_version) {
      options.expected_version = content_tags_.Follow(uri.GetId(), *options.expected_version);
    }
    if (const StorageResult check = CheckVersion(*this, auth, uri, options); check != Success) {
      return check;
    }
    if (!file || uri.GetParentId().empty() || uri.GetName().empty()) return BadRequest;
    const std::int64_t size = file.Size();

    // Who has the new version checked out is asked now: the reply to the upload does not say.
    PublicationState publication;
    const bool publication_known =
        uri.GetId().empty() || GetPublicationState(auth, uri, publication) == Success;
    if (!publication_known) publication = {};
    if (size < 0 || size > kLargestUpload) return TooLarge;

    const LibraryOfItem library = LibraryOfItem::Find(auth, uri);
    if (library.drive_id.empty()) return BadRequest;
    const bool by_id = !options.force && !uri.GetId().empty();

    WebResponsePtr<SharePointMetaData> reply;
    if (size <= kLargestSimpleUpload) {
      reply = SendRequest(std::make_shared<FilePutRequest>(
                              auth, UploadUrl(library, uri, by_id, "content"), file, options),
                          ParseSharePointMetaDataResponse);
    } else {
      const std::string url = UploadUrl(library, uri, by_id, "createUploadSession");
      reply = UploadThroughSession(
          [&](const UploadOptions& asked) {
            return std::make_shared<CreateUploadSessionRequest>(auth, url, asked);
          },
          options, [&] { return CheckVersion(*this, auth, uri, options, Untagged::kCannotTell); },
          file);
    }
    if (!reply) return Failure;
    if (reply->status == http::kConflict && options.create_new) return PreconditionFailed;
    if (reply->status != http::kOk && reply->status != http::kCreated) {
      return MapSharePointStatus(reply->status);
    }
    metadata = std::make_shared<SharePointPersonalAssetMetadata>(std::move(reply->payload),
                                                                 std::move(publication));
    // Without its check-out the metadata must not pass for one that knows there is none: stale,
    // it is read again when it is next asked for, before a close offers to discard the check-out.
    if (!publication_known) metadata->MarkAsListed(AssetMetadata::kAlwaysStale);
    return Success;
  });
}

StorageResult SharePointStorageImpl::GetMimeType(const AuthInfoPtr& auth,
                                                 std::string_view document_url,
                                                 DocumentIdentity& identity) {
  return host::Protected(Failure, [&] {
    if (document_url.empty()) return Failure;
    const auto reply =
        SendRequest(std::make_shared<SharePointFileGetMimeRequest>(auth, document_url),
                    ParseSharePointMimeResponse);
    if (!reply) return Failure;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
    const SharePointFileMimeData& item = reply->payload;
    identity = {item.mimeType, item.id, item.driveId};
    return Success;
  });
}

}  // namespace cirrolink
