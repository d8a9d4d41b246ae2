// Hands a request to the host's HTTP service. Only SendRequest calls this.

#pragma once

#include <functional>

#include "core/storage/storage_result.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

inline constexpr char kWebRequestReport[] = "ReportWebRequest";

// Success means that the request was sent, and that `on_reply` has run if the host had a reply; an
// error inside `on_reply` ends only that. Otherwise nothing was sent: BadRequest for an empty URL,
// or Unauthorized, EndpointGone or Failure when no token could be had.
StorageResult IssueRequest(const WebRequest& request,
                           const std::function<void(const HttpReply&)>& on_reply);

// Tells the connector's listeners that the account behind `request` is not accepted any more.
void HandleUnauthorized(const WebRequest& request);

}  // namespace cirrolink
