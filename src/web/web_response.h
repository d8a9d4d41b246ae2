// Replies, and the pieces that their parse routines are made of.

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/json/json_value.h"
#include "host/file.h"
#include "host/stream.h"
#include "web/http_status.h"
#include "web/web_request.h"

namespace cirrolink {

// A reply while it is coming in. Reading the body raises when it breaks off.
struct HttpReply {
  http::Status status = http::kNotSent;
  HeaderMap headers;
  host::StreamView body;  // May be null, for an empty body.
  host::FileView destination_file;
};

struct WebResponseHead {
  http::Status status = http::kNotSent;
  HeaderMap headers;

  // By its exact name; empty when the reply lacks it.
  std::string Header(const std::string& name) const;
};

template <class T>
struct WebResponse : WebResponseHead {
  T payload = {};
};

// Null when no usable reply came.
template <class T>
using WebResponsePtr = std::shared_ptr<WebResponse<T>>;

// The payload of a reply whose body says nothing.
struct EmptyResponse {};

// Status and headers, with the payload left as it starts. A parse routine in its own right.
template <class T>
WebResponsePtr<T> MakeResponse(const HttpReply& reply) {
  return std::make_shared<WebResponse<T>>(WebResponse<T>{{reply.status, reply.headers}});
}

// The largest JSON reply that is read, and so about the most memory that a reply can take,
// whatever a service sends. The heaviest page that the module asks for is one of 1,000 Box entries
// whose names, and their folder's, are 255 characters each written as escapes: some 10 MB.
inline constexpr std::size_t kMaxJsonReplySize = std::size_t{32} << 20;
// How much of an error's body is read: its code and message come first, and are short.
inline constexpr std::size_t kMaxErrorBodySize = std::size_t{64} << 10;

// The body as JSON. Nothing for a successful reply whose body is neither empty nor a whole JSON
// object, or is longer than kMaxJsonReplySize: what is left of it might pass for an answer. An
// error's body may be anything, and only its first kMaxErrorBodySize bytes are read.
std::optional<JSONValue> ReadJsonBody(const HttpReply& reply);

// The response whose payload `read` makes of the body, whatever the status.
template <class T, class Read>
WebResponsePtr<T> ParseJsonResponse(const HttpReply& reply, Read read) {
  const std::optional<JSONValue> json = ReadJsonBody(reply);
  if (!json) return nullptr;
  WebResponsePtr<T> response = MakeResponse<T>(reply);
  response->payload = read(*json);
  return response;
}

// Makes the body the whole content of the destination file. Raises unless every byte of it was
// read and written.
void CopyBodyToFile(const HttpReply& reply);

}  // namespace cirrolink
