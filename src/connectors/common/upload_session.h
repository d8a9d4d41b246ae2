// How OneDrive and SharePoint take a large file: a session, and then the file chunk by chunk.

#pragma once

#include <cstdint>
#include <string>

#include "connectors/common/drive_item.h"
#include "core/storage/transfer.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

inline constexpr std::int64_t kChunkSize = std::int64_t{60} * 1024 * 1024;

// With `options.create_new`, the session's item asks the service to refuse a name in use.
class CreateUploadSessionRequest : public AuthenticatedWebRequest {
 public:
  CreateUploadSessionRequest(AuthInfoPtr auth, std::string url, const UploadOptions& options);
};

struct CreateUploadSessionData {
  std::string upload_url;
};

WebResponsePtr<CreateUploadSessionData> ParseUploadSessionResponse(const HttpReply& reply);

// Opens the session and sends the whole of `file` through it. Answers the reply that ended the
// upload. The service holds the file exactly when its status is 200 or 201; a 202 for the last
// chunk is not that. Nothing is tried twice, and a session that the upload gives up is ended, so
// that a second try can open another. May raise.
WebResponsePtr<DriveItem> UploadThroughSession(const WebRequestPtr& create_session,
                                               host::FileView file, const ProgressProc& progress);

}  // namespace cirrolink
