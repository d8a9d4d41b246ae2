#include "connectors/sharepoint/sharepoint_status.h"

#include "connectors/common/status_map.h"

namespace cirrolink {
namespace {

using enum StorageResult;

constexpr StatusRule kSharePointRules[] = {
    {http::kEndpointGone, EndpointGone},
    {http::kHostStatus1800, HostStatus1800},
    {http::kConflict, BadRequest},
    {http::kLengthRequired, BadRequest},
    {http::kGone, NotFound},
    {http::kPreconditionFailed, PreconditionFailed},
    {http::kContentTooLarge, TooLarge},
    {http::kInsufficientStorage, InsufficientStorage},
};

}  // namespace

StorageResult MapSharePointStatus(http::Status status) {
  return MapStatus(kSharePointRules, status);
}

}  // namespace cirrolink
