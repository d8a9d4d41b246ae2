/*
 * Builds the functions that stand between a request and the handler that serves it, and the filter
 * that picks the requests. A fault that ignores `serve` answers by itself, so nothing happens
 * behind it; the others call `serve` and spoil the finished reply, or act before they serve.
 * PartOfBody shortens a body while it is being read, without loading it whole.
 */
#include "standin/services/faults.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "standin/services/replies.h"
#include "standin/services/text.h"

namespace standin {
namespace {

// The first bytes of a body, after which it breaks off or, with `ends`, simply ends.
class PartOfBody final : public http::Body {
 public:
  PartOfBody(std::unique_ptr<http::Body> whole, std::int64_t good_bytes, bool ends)
      : whole_(std::move(whole)), left_(static_cast<std::size_t>(good_bytes)), ends_(ends) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    // An empty optional is a failed read and 0 is the regular end, so ends_ decides which of the
    // two the reader meets once left_ is used up.
    if (left_ == 0) return ends_ ? std::optional<std::size_t>(0) : std::nullopt;
    const auto count = whole_->Read(buffer.first(std::min(buffer.size(), left_)));
    left_ -= count.value_or(0);
    return count;
  }

 private:
  std::unique_ptr<http::Body> whole_;
  std::size_t left_;
  bool ends_;
};

// A missing or unreadable length counts as 0, and the body then stops at its first read.
std::int64_t AnnouncedLength(const http::Reply& reply) {
  return ParseCount(ValueOf(reply.headers, "Content-Length")).value_or(0);
}

}  // namespace

RequestFilter Requests(std::string method, std::string url_part) {
  return [method = std::move(method), url_part = std::move(url_part)](const auto& request) {
    return (method.empty() || request.method == method) &&
           request.url.find(url_part) != std::string::npos;
  };
}

namespace fault {

Fault NoConnection() {
  return [](const auto&, const auto&) { return std::nullopt; };
}

Fault Status(int status) {
  const bool is_failure = status >= 400;
  return Canned(status, is_failure ? R"({"error":{"message":"An injected fault."}})" : "");
}

Fault Canned(int status, std::string body, http::Headers headers) {
  return [status, body = std::move(body), headers = std::move(headers)](const auto&, const auto&) {
    http::Reply reply = TextReply(status, body, kJsonType);
    for (const auto& [name, value] : headers) reply.headers[name] = value;
    return reply;
  };
}

Fault BreakOff() {
  return [](const http::Request& request, const http::Handler& serve) {
    auto reply = serve(request);
    if (reply && reply->body) {
      // The announced length stays whole, so a reader of 1000 announced bytes gets 500 and then an
      // error.
      reply->body =
          std::make_unique<PartOfBody>(std::move(reply->body), AnnouncedLength(*reply) / 2,
                                       /*ends=*/false);
    }
    return reply;
  };
}

Fault Garble() {
  return [](const http::Request& request, const http::Handler& serve) {
    auto reply = serve(request);
    if (reply && reply->body && ValueOf(reply->headers, "Content-Type").starts_with(kJsonType)) {
      // A body that fails to be read counts as empty text. Of 7 bytes 3 remain, and the new
      // Content-Length says 3, so the loss shows in the JSON alone.
      std::string text = reply->body->ReadAll().value_or("");
      text.resize(text.size() / 2);
      reply->headers["Content-Length"] = std::to_string(text.size());
      reply->body = http::MakeBody(std::move(text));
    }
    return reply;
  };
}

Fault CutShort() {
  return [](const http::Request& request, const http::Handler& serve) {
    auto reply = serve(request);
    if (reply && reply->body && reply->status / 100 == 2 &&
        !ValueOf(reply->headers, "Content-Type").starts_with(kJsonType)) {
      // The header is lowered to the same half: 101 bytes become 50, and the framing does not tell
      // of the loss.
      const std::int64_t half = AnnouncedLength(*reply) / 2;
      reply->headers["Content-Length"] = std::to_string(half);
      reply->body = std::make_unique<PartOfBody>(std::move(reply->body), half, /*ends=*/true);
    }
    return reply;
  };
}

Fault Before(std::function<void()> action) {
  return [action = std::move(action)](const http::Request& request, const http::Handler& serve) {
    action();
    return serve(request);
  };
}

}  // namespace fault
}  // namespace standin
