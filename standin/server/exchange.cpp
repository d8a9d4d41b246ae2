#include "standin/server/exchange.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace standin {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::string_view kShield = "Shielded:";  // No header on the wire has a colon in its name.

// cpp-httplib pushes a request's body and a Handler pulls it, so it waits in a nameless file.
class SpooledBody final : public http::Body {
 public:
  // False when the body has broken off.
  bool Fill(const httplib::ContentReader& content) {
    const auto keep = [this](const char* bytes, std::size_t count) {
      if (!file_) file_.reset(std::tmpfile());
      return file_ && std::fwrite(bytes, 1, count, file_.get()) == count;
    };
    return content(keep) && (!file_ || std::fseek(file_.get(), 0, SEEK_SET) == 0);
  }

  bool empty() const { return !file_; }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
    if (std::ferror(file_.get())) return std::nullopt;
    return count;
  }

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};

http::Headers HeadersAsSent(const httplib::Request& request) {
  http::Headers headers;
  for (const auto& [name, value] : request.headers) {
    headers.emplace(name.starts_with(kShield) ? name.substr(kShield.size()) : name, value);
  }
  for (const char* name :
       {"Host", "Transfer-Encoding", "LOCAL_ADDR", "LOCAL_PORT", "REMOTE_ADDR", "REMOTE_PORT"}) {
    headers.erase(name);
  }
  return headers;
}

// An interim reply goes first. A client that hears nothing at all on a connection it has used
// before takes that for an idle time-out, and quietly sends its request again.
void DropConnection(httplib::Response& response) {
  response.status = 100;
  response.set_content_provider("", [](std::size_t, httplib::DataSink&) { return false; });
}

// A body that breaks off makes its provider fail, and cpp-httplib then drops the connection.
void SetReply(http::Reply reply, httplib::Response& response) {
  const auto length = http::ContentLength(reply.headers);
  response.status = reply.status;
  reply.headers.erase("Content-Length");

  if (reply.body && length != 0) {
    const auto send = [body = std::shared_ptr(std::move(reply.body)),
                       block = std::vector<char>(kBlockSize)](std::size_t limit,
                                                              httplib::DataSink& sink) mutable {
      const auto count = body->Read(std::span(block).first(std::min(limit, kBlockSize)));
      return count > 0 && !sink.write(block.data(), *count) ? std::nullopt : count;
    };
    if (length) {
      response.set_content_provider(
          *length, "", [send = send](std::size_t, std::size_t left, auto& sink) mutable {
            return send(left, sink) > 0;
          });
    } else {
      response.set_chunked_content_provider("", [send = send](std::size_t, auto& sink) mutable {
        const auto count = send(kBlockSize, sink);
        if (count == 0) sink.done();
        return count.has_value();
      });
    }
  }
  response.headers = {reply.headers.begin(), reply.headers.end()};
}

}  // namespace

void ShieldRequest(httplib::Request& request) {
  request.path = "/";
  request.ranges.clear();
  for (const char* name : {"Accept-Encoding", "Content-Encoding", "Content-Type"}) {
    while (auto header = request.headers.extract(name)) {
      header.key().insert(0, kShield);
      request.headers.insert(std::move(header));
    }
  }
}

void Exchange(const http::Handler& handler, const httplib::Request& request,
              const httplib::ContentReader* content, httplib::Response& response) {
  SpooledBody body;
  if (content && !body.Fill(*content)) return DropConnection(response);

  auto reply = handler({.method = request.method,
                        .url = "https://" + request.get_header_value("Host") + request.target,
                        .headers = HeadersAsSent(request),
                        .body = body.empty() ? nullptr : &body});
  if (!reply) return DropConnection(response);
  SetReply(std::move(*reply), response);
}

}  // namespace standin
