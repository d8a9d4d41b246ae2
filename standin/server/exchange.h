// Between cpp-httplib's messages and a Handler's.

#pragma once

#include <httplib.h>

#include "standin/http/message.h"

namespace standin {

// Hides from cpp-httplib what it would act on by itself: ranges, form data and compression. To be
// called on every request before it is routed.
void ShieldRequest(httplib::Request& request);

// Answers a shielded request. `content` is null for a method that has no body.
void Exchange(const http::Handler& handler, const httplib::Request& request,
              const httplib::ContentReader* content, httplib::Response& response);

}  // namespace standin
