#pragma once

#include <cstdint>

namespace cirrolink {

// What every connector operation answers. The numbers reach the host and its analytics.
enum class StorageResult : std::int32_t {
  Success = 0,
  BadRequest = 1,
  Failure = 2,  // Anything that has no value of its own.
  NoConnection = 3,
  Cancelled = 4,       // By the user, at a prompt before a save.
  HostStatus1800 = 5,  // Also an account that is not signed in.
  Unauthorized = 6,    // The user must sign in again.
  Forbidden = 7,
  NotFound = 8,  // Also an operation that only SharePoint has.
  ServerError = 9,
  InsufficientStorage = 10,
  NotModified = 11,
  TooLarge = 12,
  DownloadNotPermitted = 13,
  // The item has changed since its version tag was taken, or a new one's name is in use.
  PreconditionFailed = 14,
  EndpointGone = 15,  // The service no longer serves this version of its API.
};

}  // namespace cirrolink
