// What the reply fuzzers share: a host of the least kind, a reply read from the fuzz input, and
// the checks that every parse routine must pass.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "web/http_status.h"
#include "web/send_request.h"
#include "web/web_response.h"

namespace cirrolink::fuzz {

// The fuzzer's entry points install a host of the least kind (exception frames, read streams and
// files in memory, all that a parse routine asks of it) and read each input as a reply, which they
// hand to this. Each reply fuzzer defines it, with one CheckParse for each of its parse routines.
struct ReplyText;
void CheckParsers(const ReplyText& reply);

// The input is "STATUS\nBODY", as the seeds are written. One that does not start with a status
// line is all body, with the status 200.
struct ReplyText {
  http::Status status = http::kOk;
  std::string_view body;
};
ReplyText ReadReplyText(const std::uint8_t* data, std::size_t size);

// Runs a parse routine on the reply, and answers the status of the response that it made.
// Nothing when it made none.
using ParseStatus = std::function<std::optional<http::Status>(const HttpReply& reply)>;

// Parses the whole reply, which may give anything but harm. Then, as a cut-off reply never reads
// as success: a parse that reads up to a break in the body makes no response, and one that reads
// a successful reply whose JSON object was cut short makes no successful response.
void CheckParse(const ParseStatus& parse, const ReplyText& reply);

// For a parse routine that takes a successful reply's body for content, which it copies into the
// reply's destination file: the content may be anything, JSON cut short included. The whole reply
// may give anything but harm; a parse that reads up to a break in the body makes no response; and
// a response of 200 leaves the file holding the body, and nothing that was there before.
void CheckDownloadParse(const ParseStatus& parse, const ReplyText& reply);

template <class T>
ParseStatus StatusOf(ParseRoutine<T> parse) {
  return [parse](const HttpReply& http_reply) -> std::optional<http::Status> {
    const WebResponsePtr<T> response = parse(http_reply);
    if (!response) return std::nullopt;
    return response->status;
  };
}

template <class T>
void CheckParse(ParseRoutine<T> parse, const ReplyText& reply) {
  CheckParse(StatusOf(parse), reply);
}

template <class T>
void CheckDownloadParse(ParseRoutine<T> parse, const ReplyText& reply) {
  CheckDownloadParse(StatusOf(parse), reply);
}

}  // namespace cirrolink::fuzz
