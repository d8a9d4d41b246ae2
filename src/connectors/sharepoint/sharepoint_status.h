#pragma once

#include "core/storage/storage_result.h"
#include "web/http_status.h"

namespace cirrolink {

// What every SharePoint operation answers for a status that it does not accept itself. 201, 202
// and 204 are failures here: an operation that takes one tests for it first.
StorageResult MapSharePointStatus(http::Status status);

}  // namespace cirrolink
