// Uploads: small files in one multipart request, large ones through a resumable session.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "connectors/common/boundary.h"
#include "connectors/common/upload.h"
#include "connectors/googledrive/gdrive_constants.h"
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

// The Drive upload address for `upload_type`, and the method that goes with it.
void SetUploadTarget(std::string& url, const char*& method, const AssetURI& uri,
                     const char* upload_type) {
  if (IsNewFile(uri)) {
    method = "POST";
    url = DriveUploadUrl() + "?uploadType=" + upload_type;
  } else {
    method = "PATCH";
    url = DriveUploadUrl() + "/" + EncodeId(uri.GetId()) + "?uploadType=" + upload_type +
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

struct GDrivePutFileInfo {
  std::string name;
  std::string id;
  StorageResult error = StorageResult::Failure;  // Of a reply other than 200 and 201.
};

std::string ReasonOf(const JSONValue& json) { return JsonText(json, "[error][errors][0][reason]"); }

StorageResult ErrorOf(http::Status status, const JSONValue& json) {
  return status == http::kForbidden ? DriveForbiddenReasonToError(status, ReasonOf(json))
                                    : DriveStatusToStorageError(status);
}

WebResponsePtr<GDrivePutFileInfo> ParseDrivePutFileResponse(const HttpReply& reply) {
  return ParseJsonResponse<GDrivePutFileInfo>(reply, [&](const JSONValue& json) {
    return GDrivePutFileInfo{JsonText(json, "[name]"), JsonText(json, "[id]"),
                             ErrorOf(reply.status, json)};
  });
}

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

struct GDrivePutFileInfo_start {
  std::string upload_url;
};

WebResponsePtr<GDrivePutFileInfo_start> ParseDriveUploadStartResponse(const HttpReply& reply) {
  reply.body.ReadAll(kMaxJsonReplySize);
  auto response = MakeResponse<GDrivePutFileInfo_start>(reply);
  if (reply.status == http::kOk) response->payload.upload_url = response->Header("Location");
  return response;
}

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

struct GDrivePutFileInfo_chunked {
  std::int64_t range_start = -1;  // -1 while the reply has no usable "Range".
  std::int64_t range_end = -1;
  std::string name;
  std::string id;
  StorageResult error = StorageResult::Failure;
};

std::int64_t ParsePosition(std::string_view text) {
  std::int64_t value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

// "bytes=0-1835007": what the service holds, counted from the start of the file.
void ReadHeldRange(const std::string& range, GDrivePutFileInfo_chunked& info) {
  const std::size_t equals = range.find('=');
  if (equals == std::string::npos) return;
  std::string_view held = std::string_view(range).substr(equals + 1);
  const std::size_t dash = held.find('-');
  if (dash == std::string_view::npos) return;
  std::string_view end = held.substr(dash + 1);
  while (!end.empty() && (end.back() == ' ' || end.back() == '\n' || end.back() == '\r')) {
    end.remove_suffix(1);
  }
  const std::int64_t first = ParsePosition(held.substr(0, dash));
  const std::int64_t last = ParsePosition(end);
  if (first < 0 || last < first) return;
  info.range_start = first;
  info.range_end = last;
}

WebResponsePtr<GDrivePutFileInfo_chunked> ParseDriveChunkResponse(const HttpReply& reply) {
  return ParseJsonResponse<GDrivePutFileInfo_chunked>(reply, [&](const JSONValue& json) {
    GDrivePutFileInfo_chunked info = {.name = JsonText(json, "[name]"),
                                      .id = JsonText(json, "[id]"),
                                      .error = ErrorOf(reply.status, json)};
    if (reply.status == http::kResumeIncomplete) {
      const auto range = reply.headers.find("Range");
      if (range != reply.headers.end()) ReadHeldRange(range->second, info);
    }
    return info;
  });
}

bool IsCompleted(http::Status status) { return status == http::kOk || status == http::kCreated; }

}  // namespace

StorageResult GDriveStorageImpl::Upload(const AuthInfoPtr& auth, const AssetURI& uri,
                                        host::FileView file, AssetMetadataPtr& metadata,
                                        const UploadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!IsNewFile(uri) && options.check_version) {
      const StorageResult checked = CheckVersion(*this, auth, uri, options);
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
  return FetchUploaded(auth, reply->payload.id, reply->payload.name, metadata);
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
  for (int failures = 0; failures < kMaxChunkFailures;) {
    const std::int64_t last = std::min(start + kChunkStep, size - 1);
    const auto reply = SendRequest(std::make_shared<GDrivePutFileRequest_chunked>(
                                       auth, upload_url, file, start, last, size, options.progress),
                                   ParseDriveChunkResponse);
    if (!reply) {
      ++failures;
      continue;
    }
    const GDrivePutFileInfo_chunked& chunk = reply->payload;
    if (IsCompleted(reply->status)) return FetchUploaded(auth, chunk.id, chunk.name, metadata);
    if (reply->status == http::kForbidden) return chunk.error;

    // The service decides where the next chunk begins, whatever was sent. Without a usable
    // "Range" it holds nothing. A round that brings the upload no further is a failure.
    std::int64_t held = -1;
    if (reply->status == http::kResumeIncomplete) {
      held = chunk.range_start == 0 ? chunk.range_end + 1 : 0;
    }
    // It holds all, and yet the upload is not complete.
    if (held == size) return StorageResult::Failure;
    const bool moves_on = held > start && held <= last + 1;
    if (!moves_on) ++failures;
    if (held >= 0 && held <= last + 1) start = held;
  }
  return StorageResult::Failure;
}

StorageResult GDriveStorageImpl::FetchUploaded(const AuthInfoPtr& auth, const std::string& id,
                                               const std::string& name,
                                               AssetMetadataPtr& metadata) {
  // A reply that names no file does not say where the document went.
  if (id.empty()) return StorageResult::Failure;
  return GetMetadata(auth, AssetURI({.id = id, .name = name}), metadata, false);
}

}  // namespace cirrolink
