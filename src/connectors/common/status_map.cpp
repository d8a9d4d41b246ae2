#include "connectors/common/status_map.h"

namespace cirrolink {
namespace {

constexpr StatusRule kCommonRules[] = {
    {http::kOk, StorageResult::Success},
    {http::kNotModified, StorageResult::NotModified},
    {http::kBadRequest, StorageResult::BadRequest},
    {http::kUnauthorized, StorageResult::Unauthorized},
    {http::kForbidden, StorageResult::Forbidden},
    {http::kNotFound, StorageResult::NotFound},
    {http::kNoConnection, StorageResult::NoConnection},
};

}  // namespace

StorageResult MapStatus(std::span<const StatusRule> own_rules, http::Status status) {
  for (const auto rules : {own_rules, std::span<const StatusRule>(kCommonRules)}) {
    for (const StatusRule& rule : rules) {
      if (rule.status == status) return rule.result;
    }
  }
  return http::IsServerError(status) ? StorageResult::ServerError : StorageResult::Failure;
}

}  // namespace cirrolink
