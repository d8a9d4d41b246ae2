// The rules of the host's HTTP service, which are the same over every transport.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standin/http/message.h"

namespace standin {

struct SentRequest {
  std::string method;
  std::string url;
  http::Headers headers;
};

struct SendOptions {
  // `total` is 0 when the message has no "Content-Length".
  using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

  // Only a GET follows them, and never a 308. "Authorization" stays with the first origin.
  bool follow_redirects = true;
  Progress on_sent;
  Progress on_received;
};

class HttpClient {
 public:
  // Without a transport there is no connection.
  void SetTransport(http::Handler transport) { transport_ = std::move(transport); }

  // Nothing when the request is at fault: its URL or a header is malformed, or its body breaks off
  // or differs from its "Content-Length". No server gets such a request whole.
  //
  // No connection is the status velmora::kHttpNoConnection. Every reply has a body, which breaks
  // off when it differs from its "Content-Length".
  std::optional<http::Reply> Send(http::Request request, const SendOptions& options = {});

  // What was handed to the transport, in order, with an entry for each redirect followed.
  std::vector<SentRequest>& requests() { return requests_; }
  // The host name of the latest request that found no connection; empty while none has.
  const std::string& unreached_host() const { return unreached_host_; }

 private:
  std::optional<http::Reply> SendOnce(const http::Request& request);
  std::optional<http::Reply> SendFollowingRedirects(http::Request request);

  http::Handler transport_;
  std::vector<SentRequest> requests_;
  std::string unreached_host_;
};

// The absolute address to which a reply to a request for `url` redirects, if it does.
std::optional<std::string> RedirectTarget(const std::string& url, const http::Reply& reply);

}  // namespace standin
