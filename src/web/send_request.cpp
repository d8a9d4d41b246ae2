#include "web/send_request.h"

#include "core/automation/test_report.h"
#include "web/issuer.h"

namespace cirrolink::internal {

std::optional<http::Status> Exchange(const WebRequest* request,
                                     const std::function<bool(const HttpReply&)>& parse) {
  if (!request) return http::kBadRequest;

  http::Status status = http::kNotSent;
  const StorageResult issued = IssueRequest(*request, [&](const HttpReply& reply) {
    if (parse(reply)) status = reply.status;
  });
  switch (issued) {
    case StorageResult::Success:
      break;
    case StorageResult::BadRequest:
      return http::kBadRequest;
    case StorageResult::Unauthorized:
      return http::kUnauthorized;
    case StorageResult::EndpointGone:
      return http::kEndpointGone;
    default:
      return http::kNotSent;
  }

  ReportToHarness(kWebRequestReport, "statusCode", std::to_string(status));
  if (status == http::kUnauthorized) HandleUnauthorized(*request);
  return std::nullopt;
}

}  // namespace cirrolink::internal
