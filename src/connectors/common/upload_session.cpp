#include "connectors/common/upload_session.h"

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "connectors/common/upload.h"
#include "core/messages/log.h"
#include "host/protected.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

// Without a token: the address is its own authorization, and the service may refuse a second one.
class ChunkedUploadRequest final : public UnAuthenticatedWebRequest {
 public:
  ChunkedUploadRequest(std::string upload_url, host::FileView file, std::int64_t file_size,
                       std::int64_t offset, const ProgressProc& progress)
      : file_(file), offset_(offset), end_(std::min(file_size, offset + kChunkSize)) {
    method_ = "PUT";
    url_ = std::move(upload_url);
    is_upload_address_ = true;
    headers_["Content-Type"] = kBinaryType;
    headers_["Content-Length"] = std::to_string(end_ - offset_);
    headers_["Content-Range"] = fmt::format("bytes {}-{}/{}", offset_, end_ - 1, file_size);
    send_progress_ = ProgressOfChunk(progress, offset_, file_size);
  }

  std::int64_t end() const { return end_; }

  host::Stream GetBodyStream() const override {
    return host::OpenProcStream([this, position = offset_](std::span<char> buffer) mutable {
      const std::int64_t count = std::min<std::int64_t>(std::ssize(buffer), end_ - position);
      file_.ReadAt(position, buffer.first(static_cast<std::size_t>(count)));
      position += count;
      return static_cast<std::size_t>(count);
    });
  }

 private:
  host::FileView file_;
  std::int64_t offset_;
  std::int64_t end_;
};

// Like a chunk, it goes to the address as given, without a token. It reports no progress, so that
// the cancel of the save's progress, which breaks off the chunks, leaves it be.
class EndUploadSessionRequest final : public UnAuthenticatedWebRequest {
 public:
  explicit EndUploadSessionRequest(std::string upload_url) {
    method_ = "DELETE";
    url_ = std::move(upload_url);
    is_upload_address_ = true;
  }
};

using VersionCheck = std::function<StorageResult()>;

// Sends the chunks from the start. With `before_last`, the last one goes only while that check
// passes: a moved tag answers 412, and a check that cannot tell, no reply. May raise.
WebResponsePtr<DriveItem> SendChunks(const std::string& upload_url, host::FileView file,
                                     const ProgressProc& progress,
                                     const VersionCheck& before_last) {
  const std::int64_t size = file.Size();
  for (std::int64_t offset = 0;;) {
    const auto chunk =
        std::make_shared<ChunkedUploadRequest>(upload_url, file, size, offset, progress);
    if (before_last && chunk->end() == size) {
      const StorageResult check = before_last();
      if (check == StorageResult::PreconditionFailed) {
        return MakeResponse<DriveItem>({http::kPreconditionFailed});
      }
      if (check != StorageResult::Success) return nullptr;
    }
    WebResponsePtr<DriveItem> reply = SendRequest(chunk, ParseDriveItemResponse);
    offset = chunk->end();
    if (!reply || !http::IsSuccess(reply->status) || offset == size) return reply;
    // A service that calls the upload complete before its end does not hold this file.
    if (reply->status != http::kAccepted) return nullptr;
  }
}

bool IsStored(const WebResponsePtr<DriveItem>& reply) {
  return reply && (reply->status == http::kOk || reply->status == http::kCreated);
}

// Ends a session that will not be finished. A business drive refuses another session for the name
// while one is open, for hours. Whatever the answer, the upload has failed; a session that is not
// known to have ended is logged, without its address, which is its own authority.
void EndUploadSession(const std::string& upload_url) {
  WebResponsePtr<EmptyResponse> reply;
  host::Attempt([&] {
    reply = SendRequest(std::make_shared<EndUploadSessionRequest>(upload_url),
                        MakeResponse<EmptyResponse>);
  });
  // 404: the session has gone already.
  if (reply && (http::IsSuccess(reply->status) || reply->status == http::kNotFound)) return;
  const std::string why = reply ? fmt::format("status {}", reply->status) : "no reply";
  host::Attempt([&] {
    WriteLog(LogLevel::kError,
             fmt::format("The upload session could not be ended ({}): the service keeps it until "
                         "it expires.",
                         why));
  });
}

}  // namespace

CreateUploadSessionRequest::CreateUploadSessionRequest(AuthInfoPtr auth, std::string url,
                                                       const UploadOptions& options)
    : AuthenticatedWebRequest(std::move(auth)) {
  method_ = "POST";
  headers_["Content-Type"] = kJsonType;
  SetVersionCondition(headers_, "If-match", options);
  const std::string_view rule = ConflictRuleName(url);
  SetBody(options.create_new ? fmt::format(R"({{"item":{{"{}":"fail"}}}})", rule) : "");
  url_ = std::move(url);
}

WebResponsePtr<CreateUploadSessionData> ParseUploadSessionResponse(const HttpReply& reply) {
  return ParseJsonResponse<CreateUploadSessionData>(reply, [](const JSONValue& json) {
    return CreateUploadSessionData{JsonText(json, "[uploadUrl]")};
  });
}

WebResponsePtr<DriveItem> UploadThroughSession(const SessionRequestMaker& open_session,
                                               const UploadOptions& options,
                                               const std::function<StorageResult()>& check_version,
                                               host::FileView file) {
  // A session's condition holds as it opens; what lands after that is looked for just before the
  // last chunk.
  VersionCheck before_last;
  if (IsConditional(options)) before_last = check_version;
  auto session = SendRequest(open_session(options), ParseUploadSessionResponse);
  if (session && session->status == http::kPreconditionFailed && IsConditional(options)) {
    const StorageResult check = check_version();
    if (check == StorageResult::PreconditionFailed) {
      return MakeResponse<DriveItem>({session->status});
    }
    if (check != StorageResult::Success) return nullptr;
    UploadOptions unconditional = options;
    unconditional.expected_version.reset();
    session = SendRequest(open_session(unconditional), ParseUploadSessionResponse);
  }
  if (!session) return nullptr;
  if (session->status == http::kConflict && !options.create_new) {
    return MakeResponse<DriveItem>({http::kPreconditionFailed});
  }
  if (!http::IsSuccess(session->status)) return MakeResponse<DriveItem>({session->status});
  const std::string& upload_url = session->payload.upload_url;
  if (session->status != http::kOk || upload_url.empty()) return nullptr;

  WebResponsePtr<DriveItem> reply;
  const velmora::ErrorCode raised =
      host::Attempt([&] { reply = SendChunks(upload_url, file, options.progress, before_last); });
  if (!IsStored(reply)) EndUploadSession(upload_url);
  if (raised != velmora::kNoError) host::RaiseHostError(raised);
  return reply;
}

}  // namespace cirrolink
