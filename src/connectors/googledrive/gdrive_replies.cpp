#include "connectors/googledrive/gdrive_replies.h"

#include <charconv>
#include <limits>

#include "connectors/googledrive/gdrive_constants.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

std::string ReasonOf(const JSONValue& json) { return JsonText(json, "[error][errors][0][reason]"); }

StorageResult ErrorOf(http::Status status, const JSONValue& json) {
  return status == http::kForbidden ? DriveForbiddenReasonToError(status, ReasonOf(json))
                                    : DriveStatusToStorageError(status);
}

bool IsCompleted(http::Status status) { return status == http::kOk || status == http::kCreated; }

// The file that a completed upload wrote; nothing of another reply.
GDriveAssetMetaData StoredFileOf(http::Status status, const JSONValue& json) {
  return IsCompleted(status) ? ReadGDriveFile(json) : GDriveAssetMetaData();
}

std::int64_t ParsePosition(std::string_view text) {
  std::int64_t value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

}  // namespace

std::optional<HeldRange> ParseHeldRange(std::string_view range) {
  const std::size_t equals = range.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view held = range.substr(equals + 1);
  const std::size_t dash = held.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::string_view end = held.substr(dash + 1);
  while (!end.empty() && (end.back() == ' ' || end.back() == '\n' || end.back() == '\r')) {
    end.remove_suffix(1);
  }
  const std::int64_t first = ParsePosition(held.substr(0, dash));
  const std::int64_t last = ParsePosition(end);
  if (first < 0 || last < first || last == std::numeric_limits<std::int64_t>::max()) {
    return std::nullopt;
  }
  return HeldRange{first, last};
}

WebResponsePtr<GDriveUserInfo> ParseDriveUserInfoResponse(const HttpReply& reply) {
  if (reply.status != http::kOk) return nullptr;
  return ParseJsonResponse<GDriveUserInfo>(reply, [](const JSONValue& json) {
    return GDriveUserInfo{JsonText(json, "[user][displayName]"),
                          JsonText(json, "[user][emailAddress]")};
  });
}

WebResponsePtr<GDriveRootData> ParseDriveRootResponse(const HttpReply& reply) {
  if (reply.status != http::kOk) return nullptr;
  return ParseJsonResponse<GDriveRootData>(
      reply, [](const JSONValue& json) { return GDriveRootData{JsonText(json, "[id]")}; });
}

WebResponsePtr<GDrivePutFileInfo> ParseDrivePutFileResponse(const HttpReply& reply) {
  return ParseJsonResponse<GDrivePutFileInfo>(reply, [&](const JSONValue& json) {
    return GDrivePutFileInfo{StoredFileOf(reply.status, json), ErrorOf(reply.status, json)};
  });
}

WebResponsePtr<GDrivePutFileInfo_start> ParseDriveUploadStartResponse(const HttpReply& reply) {
  // Drive sends no body, but a body that was cut short makes the whole reply doubtful.
  auto response = ParseJsonResponse<GDrivePutFileInfo_start>(
      reply, [](const JSONValue&) { return GDrivePutFileInfo_start(); });
  if (response && reply.status == http::kOk) {
    response->payload.upload_url = response->Header("Location");
  }
  return response;
}

WebResponsePtr<GDrivePutFileInfo_chunked> ParseDriveChunkResponse(const HttpReply& reply) {
  return ParseJsonResponse<GDrivePutFileInfo_chunked>(reply, [&](const JSONValue& json) {
    GDrivePutFileInfo_chunked info = {.file = StoredFileOf(reply.status, json),
                                      .error = ErrorOf(reply.status, json)};
    if (reply.status == http::kResumeIncomplete) {
      const auto range = reply.headers.find("Range");
      if (range != reply.headers.end()) info.held = ParseHeldRange(range->second);
    }
    return info;
  });
}

}  // namespace cirrolink
