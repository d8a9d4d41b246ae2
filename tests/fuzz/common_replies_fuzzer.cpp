// Any reply to a token request, an item or page request of Microsoft Graph, an upload session
// request or a download parses without harm, and never reads as success once cut off.

#include "connectors/common/download.h"
#include "connectors/common/drive_item.h"
#include "connectors/common/tokens.h"
#include "connectors/common/upload_session.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseTokenResponse, reply);
  CheckParse(ParseDriveItemResponse, reply);
  CheckParse(ParseUploadSessionResponse, reply);
  CheckDownloadParse(ParseFileDataResponse, reply);
}

}  // namespace cirrolink::fuzz
