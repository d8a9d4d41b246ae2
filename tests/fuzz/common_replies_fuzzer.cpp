// Any reply to a token request, an item or page request of Microsoft Graph, or an upload session
// request parses without harm, and never reads as success once cut off.

#include "connectors/common/drive_item.h"
#include "connectors/common/tokens.h"
#include "connectors/common/upload_session.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseTokenResponse, reply);
  CheckParse(ParseDriveItemResponse, reply);
  CheckParse(ParseUploadSessionResponse, reply);
}

}  // namespace cirrolink::fuzz
