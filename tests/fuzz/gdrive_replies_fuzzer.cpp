// Any reply that Google Drive gives about the user, the root folder, a file, a page of a folder's
// children or an upload parses without harm, and never reads as success once cut off. The reply
// to a chunk takes its "Range" header from a first line "Range: VALUE" of the body, and a range
// that it reads is written out and read back unchanged.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "connectors/googledrive/gdrive_metadata.h"
#include "connectors/googledrive/gdrive_replies.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {
namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckHeldRange(const std::optional<HeldRange>& held) {
  if (!held) return;
  Require(0 <= held->first && held->first <= held->last);
  const std::string text =
      "bytes=" + std::to_string(held->first) + "-" + std::to_string(held->last);
  Require(ParseHeldRange(text) == held);
}

void CheckChunkReply(const ReplyText& reply) {
  constexpr std::string_view kRangeLine = "Range: ";
  std::optional<std::string> range;
  ReplyText rest = reply;
  if (reply.body.starts_with(kRangeLine)) {
    const std::size_t end = std::min(reply.body.find('\n'), reply.body.size());
    range = std::string(reply.body.substr(kRangeLine.size(), end - kRangeLine.size()));
    rest.body = reply.body.substr(std::min(end + 1, reply.body.size()));
    CheckHeldRange(ParseHeldRange(*range));
  }
  CheckParse(
      [&](const HttpReply& http_reply) -> std::optional<http::Status> {
        HttpReply with_range = http_reply;
        if (range) with_range.headers["Range"] = *range;
        const auto response = ParseDriveChunkResponse(with_range);
        if (!response) return std::nullopt;
        CheckHeldRange(response->payload.held);
        return response->status;
      },
      rest);
}

}  // namespace

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseDriveUserInfoResponse, reply);
  CheckParse(ParseDriveRootResponse, reply);
  CheckParse(ParseDriveMetadataResponse, reply);
  CheckParse(ParseDriveChildListResponse, reply);
  CheckParse(ParseDrivePutFileResponse, reply);
  CheckParse(ParseDriveUploadStartResponse, reply);
  CheckChunkReply(reply);
}

}  // namespace cirrolink::fuzz
