// A connector's results as the host's file errors.

#pragma once

#include "core/storage/storage_result.h"
#include "velmora/types.h"

namespace cirrolink {

// For opening and saving; `fallback` stands for what has no code of its own. When the service has
// retired its API this tells the user, and answers a code that keeps the host from doing so again.
velmora::ErrorCode MapStorageError(StorageResult result, velmora::ErrorCode fallback);

// For a folder listing that failed. Never 0, and shows nothing.
velmora::ErrorCode MapListingError(StorageResult result);

}  // namespace cirrolink
