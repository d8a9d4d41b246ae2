/*
 * Translates storage results into the host's error codes through two switches, one for opening and
 * saving and one for listings, so the same result can come out differently: a retired API alerts
 * the user in the first and is merely unsupported in the second. ForWantOfRoom refines a code
 * afterwards.
 */
#include "filesystem/file_errors.h"

#include "core/messages/alerts.h"

namespace cirrolink {

velmora::ErrorCode MapStorageError(StorageResult result, velmora::ErrorCode fallback) {
  switch (result) {
    case StorageResult::Success:
      return velmora::kNoError;
    case StorageResult::NoConnection:
    case StorageResult::ServerError:
      return velmora::kFileErrorIo;
    case StorageResult::Cancelled:
      return velmora::kFileErrorCancelled;
    case StorageResult::HostStatus1800:
    case StorageResult::Unauthorized:
    case StorageResult::Forbidden:
    case StorageResult::DownloadNotPermitted:
      return velmora::kFileErrorAccessDenied;
    case StorageResult::NotFound:
      return velmora::kFileErrorNotFound;
    case StorageResult::InsufficientStorage:
      return velmora::kFileErrorDiskFull;
    case StorageResult::TooLarge:
      return velmora::kFileErrorTooLarge;
    case StorageResult::EndpointGone:
      ShowOutdatedVersionAlert();
      // Only the low 16 bits of the fallback are combined with the flag: of 0x12345, 0x2345
      // remains.
      return velmora::kFileErrorReported | (fallback & 0xFFFF);
    default:
      return fallback;
  }
}

// A specific error wins over the notice: kFileErrorNotFound stays as it is even when the disk was
// reported full.
velmora::ErrorCode ForWantOfRoom(velmora::ErrorCode error, velmora::ErrorCode fallback,
                                 const host::DiskFullNotice& disk_full) {
  return error == fallback && disk_full.given() ? velmora::kFileErrorDiskFull : error;
}

velmora::ErrorCode MapListingError(StorageResult result) {
  switch (result) {
    case StorageResult::HostStatus1800:
    case StorageResult::Unauthorized:
      return velmora::kFileErrorAccessDenied;
    case StorageResult::NotFound:
      return velmora::kFileErrorNotFound;
    case StorageResult::BadRequest:
      return velmora::kFileErrorNotAFolder;
    case StorageResult::EndpointGone:
      return velmora::kFileErrorUnsupported;
    // Success would land here too, so call this only for a listing that failed.
    default:
      return velmora::kFileErrorGeneral;
  }
}

}  // namespace cirrolink
