#include "standin/host/http/http_client.h"

#include <algorithm>
#include <array>
#include <utility>

#include "standin/http/url.h"
#include "velmora/http.h"

namespace standin {
namespace {

constexpr int kMaxRedirects = 10;

// Holds a body to its announced length, and reports its progress.
class MeasuredBody : public http::Body {
 public:
  MeasuredBody(http::Body* source, std::optional<std::uint64_t> length,
               SendOptions::Progress progress)
      : source_(source), length_(length), progress_(std::move(progress)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    if (broken_) return std::nullopt;
    if (ended_ || buffer.empty()) return 0;
    const auto count = ReadSource(buffer);
    done_ += count.value_or(0);
    ended_ = count == 0u || done_ == length_;
    // The last bytes are held back until the source has ended too, or a body that is too long would
    // arrive as a whole one.
    char excess = 0;
    broken_ = !count || (length_ && (done_ > length_ || (ended_ && done_ != length_))) ||
              (ended_ && *count > 0 && ReadSource({&excess, 1}) != 0u);
    if (broken_) return std::nullopt;
    if (progress_ && *count > 0) progress_(done_, length_.value_or(0));
    return count;
  }

  bool broken() const { return broken_; }

 private:
  std::optional<std::size_t> ReadSource(std::span<char> buffer) {
    return source_ ? source_->Read(buffer) : 0;
  }

  http::Body* source_;
  std::optional<std::uint64_t> length_;
  SendOptions::Progress progress_;
  std::uint64_t done_ = 0;
  bool ended_ = false;
  bool broken_ = false;
};

class ReplyBody final : public MeasuredBody {
 public:
  ReplyBody(std::unique_ptr<http::Body> source, std::optional<std::uint64_t> length,
            SendOptions::Progress progress)
      : MeasuredBody(source.get(), length, std::move(progress)), owned_(std::move(source)) {}

 private:
  std::unique_ptr<http::Body> owned_;
};

void Drain(http::Body& body) {
  std::array<char, 16384> block;
  while (body.Read(block) > 0u) {
  }
}

bool IsToken(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](unsigned char c) { return c > ' ' && c < 0x7F && c != ':'; });
}

bool IsWellFormed(const http::Request& request) {
  const auto is_sound = [](const auto& header) {
    return IsToken(header.first) && header.second.find_first_of("\r\n") == std::string::npos;
  };
  return IsToken(request.method) && http::Url::Parse(request.url) &&
         std::ranges::all_of(request.headers, is_sound) &&
         (!request.headers.contains("Content-Length") || http::ContentLength(request.headers));
}

std::string OriginOf(const http::Url& url) { return http::ToLower(url.scheme) + "://" + url.host; }

}  // namespace

std::optional<std::string> RedirectTarget(const std::string& url, const http::Reply& reply) {
  const bool redirects = (reply.status >= 301 && reply.status <= 303) || reply.status == 307;
  const auto header = reply.headers.find("Location");
  const auto base = http::Url::Parse(url);
  if (!redirects || header == reply.headers.end() || !base) return std::nullopt;

  const std::string& location = header->second;
  if (location.find(':') < location.find_first_of("/?#")) return location;
  if (location.starts_with("//")) return base->scheme + ":" + location;
  if (location.starts_with('/')) return OriginOf(*base) + location;
  if (location.starts_with('?')) return OriginOf(*base) + base->path + location;
  return OriginOf(*base) + base->path.substr(0, base->path.rfind('/') + 1) + location;
}

std::optional<http::Reply> HttpClient::Send(http::Request request, const SendOptions& options) {
  request.headers.erase("removeRedirectURLHeaders");
  if (!IsWellFormed(request)) return std::nullopt;
  const std::string& method = request.method;
  if (!request.body && (method == "POST" || method == "PUT" || method == "PATCH")) {
    request.headers.emplace("Content-Length", "0");
  }

  const auto length = http::ContentLength(request.headers);
  MeasuredBody body(request.body, length, options.on_sent);
  if (request.body && length != 0u) {
    request.body = &body;
  } else {
    Drain(body);  // A transport would never read it, and so never find it out.
    request.body = nullptr;
  }
  if (body.broken()) return std::nullopt;

  auto reply = options.follow_redirects && method == "GET" && !request.body
                   ? SendFollowingRedirects(request)
                   : SendOnce(request);
  // A service that is called directly can agree to a request without having read it.
  if (reply && reply->status < 300) Drain(body);
  if (body.broken()) return std::nullopt;

  if (!reply) reply = http::Reply{.status = velmora::kHttpNoConnection};
  const bool has_body = method != "HEAD" && reply->status != 304;
  reply->body = std::make_unique<ReplyBody>(
      std::move(reply->body), has_body ? http::ContentLength(reply->headers) : std::nullopt,
      options.on_received);
  return reply;
}

std::optional<http::Reply> HttpClient::SendOnce(const http::Request& request) {
  requests_.push_back({request.method, request.url, request.headers});
  auto reply = transport_ ? transport_(request) : std::nullopt;
  if (!reply) unreached_host_ = http::Url::Parse(request.url)->host;
  return reply;
}

std::optional<http::Reply> HttpClient::SendFollowingRedirects(http::Request request) {
  for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
    auto reply = SendOnce(request);
    const auto target = reply ? RedirectTarget(request.url, *reply) : std::nullopt;
    const auto next = target ? http::Url::Parse(*target) : std::nullopt;
    if (!next) return reply;

    if (reply->body) Drain(*reply->body);  // So that its connection can be used again.
    if (OriginOf(*next) != OriginOf(*http::Url::Parse(request.url))) {
      request.headers.erase("Authorization");
    }
    request.url = *target;
  }
  return std::nullopt;
}

}  // namespace standin
