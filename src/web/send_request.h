#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

// Makes a response of a reply; null, or an error raised, when the reply is of no use.
template <class T>
using ParseRoutine = WebResponsePtr<T> (*)(const HttpReply& reply);

namespace internal {

// SendRequest without the payload's type. `parse` answers whether it made a response. Answers the
// status that stands for a request which was not sent.
std::optional<http::Status> Exchange(const WebRequest* request,
                                     const std::function<bool(const HttpReply&)>& parse);

}  // namespace internal

// Sends a request once and waits for its reply. Null when no reply came, or it broke off, or
// `parse` made nothing of it.
//
// A request that cannot be sent gets a response all the same, so that one status map serves for
// every outcome: 400 without a URL; and when there is no token, 401, kEndpointGone or kNotSent.
// After a 401 the account has been signed out. May raise.
template <class T>
WebResponsePtr<T> SendRequest(const WebRequestPtr& request, ParseRoutine<T> parse) {
  WebResponsePtr<T> response;
  const auto unsent = internal::Exchange(request.get(), [&](const HttpReply& reply) {
    response = parse(reply);
    return response != nullptr;
  });
  return unsent ? MakeResponse<T>({.status = *unsent}) : response;
}

}  // namespace cirrolink
