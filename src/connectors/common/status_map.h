#pragma once

#include <span>

#include "core/storage/storage_result.h"
#include "web/http_status.h"

namespace cirrolink {

struct StatusRule {
  http::Status status;
  StorageResult result;
};

// A service's own rules come first, then what all the services agree on: 200, 304, 400, 401, 403,
// 404, 5xx and no connection. Anything else is Failure, 201, 202 and 204 included: an operation
// that accepts one of those tests for it first.
StorageResult MapStatus(std::span<const StatusRule> own_rules, http::Status status);

}  // namespace cirrolink
