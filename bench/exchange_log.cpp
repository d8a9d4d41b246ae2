/*
 * Wraps a transport so that requests and replies pass through while their headers, status and byte
 * counts are noted. Both bodies are replaced by counting ones, so the counts grow as the bodies
 * are read, for a reply after the handler has returned. The log and its handlers share one state,
 * and each exchange is shared between the log and the reply body that still updates it.
 */
#include "bench/exchange_log.h"

#include <fstream>
#include <mutex>
#include <span>
#include <stdexcept>
#include <utility>

namespace cirrolink::bench {
namespace {

namespace fs = std::filesystem;
using standin::http::Body;

constexpr std::size_t kLargestCapturedReply = 4 << 20;

// Counts what the host reads of a reply, and keeps a copy of a small one while capturing.
class CountedReply final : public Body {
 public:
  CountedReply(std::unique_ptr<Body> source, std::shared_ptr<Exchange> exchange, bool capture)
      : source_(std::move(source)), exchange_(std::move(exchange)) {
    // An empty string, as opposed to none, marks that a copy is being kept.
    if (capture) exchange_->reply_body.emplace();
  }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = source_->Read(buffer);
    if (!count) return count;
    exchange_->bytes_received += *count;
    // A reference to the exchange's own field, so the reset below clears it there and later reads
    // add nothing.
    if (auto& kept = exchange_->reply_body) {
      // A copy that would grow too large is dropped whole, not cut short: 3 MiB kept and 2 MiB
      // more exceed the 4 MiB limit. Counting goes on.
      if (kept->size() + *count > kLargestCapturedReply) {
        kept.reset();
      } else {
        kept->append(buffer.data(), *count);
      }
    }
    return count;
  }

 private:
  std::unique_ptr<Body> source_;
  std::shared_ptr<Exchange> exchange_;
};

// Counts what the transport reads of a request's body, and writes a copy of it while capturing.
class CountedRequest final : public Body {
 public:
  CountedRequest(Body& source, Exchange& exchange, const std::optional<fs::path>& copy)
      : source_(source), exchange_(exchange) {
    if (copy) {
      // Set before opening, so that a file that cannot be opened or written throws instead of
      // leaving a short copy.
      copy_.exceptions(std::ios::failbit | std::ios::badbit);
      copy_.open(*copy, std::ios::binary | std::ios::trunc);
    }
  }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = source_.Read(buffer);
    if (!count) return count;
    exchange_.bytes_sent += *count;
    if (copy_.is_open()) copy_.write(buffer.data(), static_cast<std::streamsize>(*count));
    return count;
  }

 private:
  Body& source_;
  Exchange& exchange_;
  std::ofstream copy_;
};

}  // namespace

namespace {

// A message without a Content-Type counts as content. The match is on part of the value, so
// "application/json; charset=utf-8" is still recognised as JSON.
bool IsContentType(const standin::http::Headers& headers) {
  const auto type = headers.find("Content-Type");
  return type == headers.end() || (type->second.find("json") == std::string::npos &&
                                   type->second.find("form-urlencoded") == std::string::npos);
}

}  // namespace

bool Exchange::is_content_request() const {
  return bytes_sent > 0 && IsContentType(request_headers);
}

bool Exchange::is_content_reply() const {
  // Redirects and errors are left out by their status, and a reply whose body was not read by its
  // byte count.
  return bytes_received > 0 && status < 300 && IsContentType(reply_headers);
}

struct ExchangeLog::State {
  standin::http::Handler transport;
  fs::path scratch;
  bool capturing = false;
  int captured_bodies = 0;
  std::mutex mutex;
  Exchanges exchanges;
};

ExchangeLog::ExchangeLog(standin::http::Handler transport, fs::path scratch)
    : state_(std::make_shared<State>()) {
  state_->transport = std::move(transport);
  state_->scratch = std::move(scratch);
  fs::create_directories(state_->scratch);
}

void ExchangeLog::Capture(bool on) { state_->capturing = on; }

standin::http::Handler ExchangeLog::Transport() {
  // The handler holds the state itself, so it keeps working even after the log is gone.
  return [state = state_](const standin::http::Request& request) {
    auto exchange = std::make_shared<Exchange>();
    exchange->method = request.method;
    exchange->url = request.url;
    exchange->request_headers = request.headers;
    if (state->capturing && request.body) {
      // The number is not reset when the log is taken, so a later capture does not overwrite the
      // files of an earlier one.
      exchange->body_file =
          state->scratch / ("request-" + std::to_string(++state->captured_bodies) + ".body");
    }
    {
      const std::lock_guard lock(state->mutex);
      // Logged before it is sent, so the list is in the order of the requests, and one that gets
      // no reply stays in it with status 0.
      state->exchanges.push_back(exchange);
    }

    // Declared outside the call because the passed request points to it while the transport runs.
    std::optional<CountedRequest> body;
    standin::http::Request passed = request;
    if (request.body) passed.body = &body.emplace(*request.body, *exchange, exchange->body_file);
    std::optional<standin::http::Reply> reply = state->transport(passed);
    if (!reply) return reply;

    exchange->status = reply->status;
    exchange->reply_headers = reply->headers;
    // Gives the counting body a source to read from even when the reply has none.
    if (!reply->body) reply->body = standin::http::MakeBody("");
    reply->body =
        std::make_unique<CountedReply>(std::move(reply->body), exchange, state->capturing);
    return reply;
  };
}

Exchanges ExchangeLog::Take() {
  const std::lock_guard lock(state_->mutex);
  // Leaves an empty list behind. An exchange whose reply is still being read goes on counting in
  // the caller's hands.
  return std::exchange(state_->exchanges, {});
}

std::uint64_t ExchangeLog::ContentBytes(const Exchanges& exchanges) {
  std::uint64_t bytes = 0;
  for (const auto& exchange : exchanges) {
    if (exchange->is_content_request()) bytes += exchange->bytes_sent;
    if (exchange->is_content_reply()) bytes += exchange->bytes_received;
  }
  return bytes;
}

}  // namespace cirrolink::bench
