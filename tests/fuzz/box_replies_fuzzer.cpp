// Any reply that Box gives about the user, an item, a page of a folder or an upload parses without
// harm, and never reads as success once cut off.

#include "connectors/box/box_account_requests.h"
#include "connectors/box/box_requests.h"
#include "connectors/box/box_upload.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseBoxUserInfoResponse, reply);
  CheckParse(ParseBoxMetaDataResponse, reply);
  CheckParse(ParseBoxFolderItemsResponse, reply);
  CheckParse(ParseBoxFilePutDataResponse, reply);
}

}  // namespace cirrolink::fuzz
