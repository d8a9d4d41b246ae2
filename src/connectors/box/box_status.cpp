/*
 * Turns a Box status into a storage result by handing MapStatus a table in which two different
 * statuses both mean a gone endpoint.
 */
#include "connectors/box/box_status.h"

#include "connectors/common/status_map.h"

namespace cirrolink {
namespace {

constexpr StatusRule kBoxRules[] = {
    {http::kHostStatus1800, StorageResult::HostStatus1800},
    {http::kGone, StorageResult::EndpointGone},
    {http::kEndpointGone, StorageResult::EndpointGone},
};

}  // namespace

StorageResult MapBoxStatus(http::Status status) { return MapStatus(kBoxRules, status); }

}  // namespace cirrolink
