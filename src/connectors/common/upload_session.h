// How OneDrive and SharePoint take a large file: a session, and then the file chunk by chunk.

#pragma once

#include <cstdint>
#include <functional>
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

// Makes the request that opens a session for an upload with these options.
using SessionRequestMaker = std::function<WebRequestPtr(const UploadOptions& options)>;

// Opens the session and sends the whole of `file` through it, with the progress of `options`.
// Answers the reply that ended the upload. The service holds the file exactly when its status is
// 200 or 201; a 202 for the last chunk is not that. No chunk is sent twice, and a session that the
// upload gives up is ended, so that a second try can open another. May raise.
//
// `check_version` reads what the session will replace, by the address that the session names:
// Success while that is the document at the expected version, PreconditionFailed when it is
// another item, or the version has moved, and anything else when that cannot be told. A
// conditional upload asks it just before the last chunk, and stops on anything but Success: a
// moved tag answers 412, and the session is ended; what cannot be told, no reply. A save that
// lands while the last chunk goes up is overwritten all the same.
//
// Two refusals to open the session are not what they seem:
// - The services answer a session's If-Match with 412 even for the item's current tag. After a 412
//   to a conditional upload, `check_version` tells whether it was the condition that failed: when
//   it passes, the session opens without the condition, which the checks stand in for; else the
//   412 stands, or the upload fails with no reply.
// - A 409 to the session of an item that exists says that another session holds its name, as one
//   whose reply was lost does on a business drive until it expires. The item cannot be written
//   then, and that answers 412, as a changed version does, so that the save goes beside it.
WebResponsePtr<DriveItem> UploadThroughSession(const SessionRequestMaker& open_session,
                                               const UploadOptions& options,
                                               const std::function<StorageResult()>& check_version,
                                               host::FileView file);

}  // namespace cirrolink
