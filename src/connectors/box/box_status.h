#pragma once

#include "core/storage/storage_result.h"
#include "web/http_status.h"

namespace cirrolink {

// What a Box status means, once an operation has dealt with those that it treats in its own way.
// 201 is not success here.
StorageResult MapBoxStatus(http::Status status);

}  // namespace cirrolink
