// Uploads: small files in one multipart request, large ones through a resumable session.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "connectors/common/boundary.h"
#include "connectors/common/upload.h"
#include "connectors/googledrive/gdrive_constants.h"
#include "connectors/googledrive/gdrive_replies.h"
#include "connectors/googledrive/gdrive_storage.h"
#include "core/json/json_escape.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

constexpr std::int64_t kMultipartLimit = 3'000'000;
// A chunk runs from its start to start + kChunkStep, both included.
constexpr std::int64_t kChunkStep = 2'000'000;
constexpr int kMaxChunkFailures = 3;
constexpr char kPreferredBoundary[] = "foo_bar_baz";
constexpr char kContentType[] = "application/pdf";

bool IsNewFile(const AssetURI& uri) { return uri.GetId().empty(); }

// The update of a file keeps it in its folder; "parents" there would be refused.
std::string BuildDriveMetadataJson(const AssetURI& uri) {
  std::string json = "{";
  if (uri.HasName()) json += "\"name\":\"" + EscapeJsonStringBasic(uri.GetName()) + "\"";
  if (IsNewFile(uri)) {
    if (uri.HasName()) json += ',';
    json += "\"parents\":[\"" + EscapeJsonStringBasic(uri.GetParentId()) + "\"]";
  }
  return json + "}";
}

// The Drive upload address for `upload_type`, and the method that goes with it. The reply that
// ends the upload describes the file as a fetch of its metadata would, so that nothing more need
// be asked once the service has stored it.
void SetUploadTarget(std::string& url, const char*& method, const AssetURI& uri,
                     const char* upload_type) {
  const std::string query =
      std::string("?uploadType=") + upload_type + "&fields=" + kDriveItemFields;
  if (IsNewFile(uri)) {
    method = "POST";
    url = DriveUploadUrl() + query;
  } else {
    method = "PATCH";
    url = DriveUploadUrl() + "/" + EncodeId(uri.GetId()) + query +
          "&addParents=" + UrlEncode(uri.GetParentId());
  }
}

class GDrivePutFileRequest final : public AuthenticatedWebRequest {
 public:
  GDrivePutFileRequest(AuthInfoPtr auth, const AssetURI& uri, host::FileView file,
                       const UploadOptions& options)
      : AuthenticatedWebRequest(std::move(auth)) {
    SetUploadTarget(url_, method_, uri, "multipart");
    if (!IsNewFile(uri)) SetVersionCondition(headers_, "If-match", options);

    const std::string metadata = BuildDriveMetadataJson(uri);
    // A document that held the boundary would end there.
    const std::string boundary = ChooseBoundary(kPreferredBoundary, file, metadata);
    headers_["Content-Type"] = "multipart/related; boundary=\"" + boundary + "\"";

    std::string body = "--" + boundary + "\nContent-Type: application/json; charset=UTF-8\n\r\n";
    body += metadata + "\n\r\n--" + boundary + "\nContent-Type: " + kContentType + "\n\r\n";
    body.reserve(body.size() + static_cast<std::size_t>(file.Size()) + boundary.size() + 8);
    host::ForEachBlock(file, [&](std::string_view block) { body += block; });
    body += "\n--" + boundary + "--\n";
    SetBody(std::move(body));
    send_progress_ = options.progress;
  }
};

class GDrivePutFileRequest_start final : public AuthenticatedWebRequest {
 public:
  GDrivePutFileRequest_start(AuthInfoPtr auth, const AssetURI& uri, const UploadOptions& options)
      : AuthenticatedWebRequest(std::move(auth)) {
    SetUploadTarget(url_, method_, uri, "resumable");
    if (!IsNewFile(uri)) SetVersionCondition(headers_, "If-match", options);
    headers_["Content-Type"] = kJsonType;
    headers_["X-Upload-Content-Type"] = kContentType;
    SetBody(BuildDriveMetadataJson(uri));
    wanted_headers_ = {"Location"};
  }
};

// Bytes `first` to `last` of the file, both included.
class GDrivePutFileRequest_chunked final : public AuthenticatedWebRequest {
 public:
  GDrivePutFileRequest_chunked(AuthInfoPtr auth, std::string upload_url, host::FileView file,
                               std::int64_t first, std::int64_t last, std::int64_t size,
                               const ProgressProc& progress)
      : AuthenticatedWebRequest(std::move(auth)) {
    method_ = "PUT";
    url_ = std::move(upload_url);
    is_upload_address_ = true;
    headers_["Content-Type"] = kContentType;
    headers_["Content-Range"] =
        "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size);
    SetBody(file.ReadRange(first, static_cast<std::size_t>(last - first + 1)));
    send_progress_ = ProgressOfChunk(progress, first, size);
    wanted_headers_ = {"Range"};
  }
};

// An empty PUT that asks the session how much of the file it holds, or for the file that it has
// stored.
class GDriveUploadStateRequest final : public AuthenticatedWebRequest {
 public:
  GDriveUploadStateRequest(AuthInfoPtr auth, std::string upload_url, std::int64_t size)
      : AuthenticatedWebRequest(std::move(auth)) {
    method_ = "PUT";
    url_ = std::move(upload_url);
    is_upload_address_ = true;
    headers_["Content-Range"] = "bytes */" + std::to_string(size);
    SetBody({});
    wanted_headers_ = {"Range"};
  }
};

bool IsCompleted(http::Status status) { return status == http::kOk || status == http::kCreated; }

// A reply that did not come, or came broken, or a server's failure, says nothing of what the
// service kept.
bool LeavesStateUnknown(const WebResponsePtr<GDrivePutFileInfo_chunked>& reply) {
  return !reply || reply->status == http::kNoConnection || http::IsServerError(reply->status);
}

// A refusal of a chunk that need not be final: one for a session that has already stored the file
// among them. A refused token and a full drive are final.
bool MayBeRefusedAsComplete(http::Status status) {
  return status >= http::kBadRequest && status < http::kInternalServerError &&
         status != http::kUnauthorized && status != http::kForbidden;
}

// What an upload that the service has completed answers. A reply that names no file does not say
// where the document went.
StorageResult TakeStoredFile(GDriveAssetMetaData& file, AssetMetadataPtr& metadata) {
  if (file.id.empty()) return StorageResult::Failure;
  metadata = std::make_shared<GDriveAssetMetaData>(std::move(file));
  return StorageResult::Success;
}

// Drive keeps two files of one name side by side, so a new item that must take no name in use is
// made only when its folder holds none of that name. A folder that cannot be listed tells nothing,
// and the answer is then that failure.
StorageResult RequireNameIsFree(const AuthInfoPtr& auth, const AssetURI& uri) {
  GDriveAssetMetaData folder;
  folder.id = uri.GetParentId();
  folder.is_folder = true;
  for (std::uint32_t index = 0;; ++index) {
    const ChildResult child = folder.GetChild(index, auth, /*fetch_next=*/true);
    if (child.result != StorageResult::Success) return child.result;
    if (!child.metadata) return StorageResult::Success;  // Past the last child.
    if (child.metadata->GetItemName() == uri.GetName()) return StorageResult::PreconditionFailed;
  }
}

}  // namespace

StorageResult GDriveStorageImpl::Upload(const AuthInfoPtr& auth, const AssetURI& uri,
                                        host::FileView file, AssetMetadataPtr& metadata,
                                        const UploadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!IsNewFile(uri) && options.check_version) {
      const StorageResult checked = CheckVersion(*this, auth, uri, options);
      if (checked != StorageResult::Success) return checked;
    }
    if (IsNewFile(uri) && options.create_new) {
      if (uri.GetParentId().empty() || !uri.HasName()) return StorageResult::BadRequest;
      const StorageResult checked = RequireNameIsFree(auth, uri);
      if (checked != StorageResult::Success) return checked;
    }
    return file.Size() < kMultipartLimit ? UploadMultipart(auth, uri, file, metadata, options)
                                         : UploadResumable(auth, uri, file, metadata, options);
  });
}

StorageResult GDriveStorageImpl::UploadMultipart(const AuthInfoPtr& auth, const AssetURI& uri,
                                                 host::FileView file, AssetMetadataPtr& metadata,
                                                 const UploadOptions& options) {
  const auto reply = SendRequest(std::make_shared<GDrivePutFileRequest>(auth, uri, file, options),
                                 ParseDrivePutFileResponse);
  if (!reply) return StorageResult::Failure;
  if (reply->status != http::kOk) return reply->payload.error;
  return TakeStoredFile(reply->payload.file, metadata);
}

StorageResult GDriveStorageImpl::UploadResumable(const AuthInfoPtr& auth, const AssetURI& uri,
                                                 host::FileView file, AssetMetadataPtr& metadata,
                                                 const UploadOptions& options) {
  const auto session = SendRequest(std::make_shared<GDrivePutFileRequest_start>(auth, uri, options),
                                   ParseDriveUploadStartResponse);
  if (!session) return StorageResult::Failure;
  if (session->status != http::kOk) return DriveStatusToStorageError(session->status);
  const std::string& upload_url = session->payload.upload_url;
  if (upload_url.empty()) return StorageResult::Failure;

  const std::int64_t size = file.Size();
  std::int64_t start = 0;
  bool asked_after_refusal = false;
  for (int failures = 0; failures < kMaxChunkFailures;) {
    const std::int64_t last = std::min(start + kChunkStep, size - 1);
    auto reply = SendRequest(std::make_shared<GDrivePutFileRequest_chunked>(
                                 auth, upload_url, file, start, last, size, options.progress),
                             ParseDriveChunkResponse);
    // The service may have kept the chunk, or even stored the file, before its reply was lost; a
    // chunk sent again would then be refused.
    if (LeavesStateUnknown(reply)) {
      reply = SendRequest(std::make_shared<GDriveUploadStateRequest>(auth, upload_url, size),
                          ParseDriveChunkResponse);
    }
    if (!reply) {
      ++failures;
      continue;
    }
    // A session that has stored the file refuses every chunk, and gives the file only to the
    // question where the upload stands; the replies to the last chunk and to that question may
    // both have been lost. It is asked once more.
    if (MayBeRefusedAsComplete(reply->status) && !asked_after_refusal) {
      asked_after_refusal = true;
      const auto state =
          SendRequest(std::make_shared<GDriveUploadStateRequest>(auth, upload_url, size),
                      ParseDriveChunkResponse);
      if (state && IsCompleted(state->status)) return TakeStoredFile(state->payload.file, metadata);
    }
    GDrivePutFileInfo_chunked& chunk = reply->payload;
    if (IsCompleted(reply->status)) return TakeStoredFile(chunk.file, metadata);
    if (reply->status == http::kForbidden) return chunk.error;

    // The service decides where the next chunk begins, whatever was sent. Without a usable
    // "Range" it holds nothing. A round that brings the upload no further is a failure.
    std::int64_t held = -1;
    if (reply->status == http::kResumeIncomplete) {
      held = chunk.held && chunk.held->first == 0 ? chunk.held->last + 1 : 0;
    }
    // It holds all, and yet the upload is not complete.
    if (held == size) return StorageResult::Failure;
    const bool moves_on = held > start && held <= last + 1;
    if (!moves_on) ++failures;
    if (held >= 0 && held <= last + 1) start = held;
  }
  return StorageResult::Failure;
}

}  // namespace cirrolink
