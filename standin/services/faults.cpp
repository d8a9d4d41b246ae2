#include "standin/services/faults.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "standin/services/replies.h"
#include "standin/services/text.h"

namespace standin {
namespace {

class BrokenBody final : public http::Body {
 public:
  BrokenBody(std::unique_ptr<http::Body> whole, std::int64_t good_bytes)
      : whole_(std::move(whole)), left_(static_cast<std::size_t>(good_bytes)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (left_ == 0) return std::nullopt;
    const auto count = whole_->Read(buffer.first(std::min(buffer.size(), left_)));
    left_ -= count.value_or(0);
    return count;
  }

 private:
  std::unique_ptr<http::Body> whole_;
  std::size_t left_;
};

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
      const std::int64_t length = ParseCount(ValueOf(reply->headers, "Content-Length")).value_or(0);
      reply->body = std::make_unique<BrokenBody>(std::move(reply->body), length / 2);
    }
    return reply;
  };
}

Fault Garble() {
  return [](const http::Request& request, const http::Handler& serve) {
    auto reply = serve(request);
    if (reply && reply->body && ValueOf(reply->headers, "Content-Type").starts_with(kJsonType)) {
      std::string text = reply->body->ReadAll().value_or("");
      text.resize(text.size() / 2);
      reply->headers["Content-Length"] = std::to_string(text.size());
      reply->body = http::MakeBody(std::move(text));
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
