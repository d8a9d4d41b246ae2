// A connector's results as the host's file errors.

#pragma once

#include "core/storage/storage_result.h"
#include "host/file.h"
#include "velmora/types.h"

namespace cirrolink {

// For opening and saving; `fallback` stands for what has no code of its own. When the service has
// retired its API this tells the user, and answers a code that keeps the host from doing so again.
velmora::ErrorCode MapStorageError(StorageResult result, velmora::ErrorCode fallback);

// `error`, unless it is `fallback`, a failure without a reason of its own, and the host said in
// the meantime that the disk was full: then the host's disk-full error, which tells the user.
velmora::ErrorCode ForWantOfRoom(velmora::ErrorCode error, velmora::ErrorCode fallback,
                                 const host::DiskFullNotice& disk_full);

// For a folder listing that failed. Never 0, and shows nothing.
velmora::ErrorCode MapListingError(StorageResult result);

}  // namespace cirrolink
