// What the connector reads of Drive's replies about the user, the root folder and uploads. Each
// parse routine answers nothing when no usable reply came.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "connectors/googledrive/gdrive_metadata.h"
#include "core/storage/storage_result.h"
#include "web/web_response.h"

namespace cirrolink {

struct GDriveUserInfo {
  std::string display_name;
  std::string email_address;
};

// Nothing unless the status is 200.
WebResponsePtr<GDriveUserInfo> ParseDriveUserInfoResponse(const HttpReply& reply);

struct GDriveRootData {
  std::string id;
};

// Nothing unless the status is 200.
WebResponsePtr<GDriveRootData> ParseDriveRootResponse(const HttpReply& reply);

// The reply to an upload in one request.
struct GDrivePutFileInfo {
  GDriveAssetMetaData file;  // Of a reply with 200 or 201; without an id when it names no file.
  StorageResult error = StorageResult::Failure;  // Of a reply other than 200 and 201.
};

WebResponsePtr<GDrivePutFileInfo> ParseDrivePutFileResponse(const HttpReply& reply);

struct GDrivePutFileInfo_start {
  std::string upload_url;  // Of a reply with 200.
};

WebResponsePtr<GDrivePutFileInfo_start> ParseDriveUploadStartResponse(const HttpReply& reply);

// Bytes `first` to `last` of the file, both included.
struct HeldRange {
  std::int64_t first = 0;
  std::int64_t last = 0;

  bool operator==(const HeldRange&) const = default;
};

// The value of a "Range" header such as "bytes=0-1835007": what the service holds of an upload,
// counted from the start of the file. Nothing unless it is usable, `last` being short of the
// largest offset, so that the byte after it can be named.
std::optional<HeldRange> ParseHeldRange(std::string_view range);

// The reply to a chunk of a resumable upload, or to the question where the upload stands.
struct GDrivePutFileInfo_chunked {
  std::optional<HeldRange> held;  // Of a 308, from its "Range".
  GDriveAssetMetaData file;       // Of a reply with 200 or 201.
  StorageResult error = StorageResult::Failure;
};

WebResponsePtr<GDrivePutFileInfo_chunked> ParseDriveChunkResponse(const HttpReply& reply);

}  // namespace cirrolink
