// What a test can make go wrong with a request. Services::Inject says which requests.

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "standin/http/message.h"

namespace standin {

// Answers a request in the services' place. Calling `serve` lets the request have its effect.
using Fault = std::function<std::optional<http::Reply>(const http::Request& request,
                                                       const http::Handler& serve)>;

using RequestFilter = std::function<bool(const http::Request&)>;

// The requests of that method, or of any when it is empty, whose URL contains the text.
RequestFilter Requests(std::string method, std::string url_part = {});

namespace fault {

// With these three the request has no effect.
Fault NoConnection();
Fault Status(int status);
// The body counts as JSON unless the headers name another type.
Fault Canned(int status, std::string body, http::Headers headers = {});

// With these two the request has its effect.
// The reply's body breaks off halfway. A reply without one arrives as it is.
Fault BreakOff();
// The reply arrives whole, but its JSON ends halfway. Any other reply arrives as it is.
Fault Garble();
// A successful reply with a body that is not JSON, such as a download, arrives framed as whole
// with only the first half of its body, as from a proxy or a faulty server. Any other reply
// arrives as it is.
Fault CutShort();

// Runs `action`, then serves the request.
Fault Before(std::function<void()> action);

}  // namespace fault
}  // namespace standin
