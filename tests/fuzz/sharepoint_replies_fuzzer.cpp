// Any reply that SharePoint gives about an item, a library, a page of children, the user, a shared
// address, a library's list and columns, or a document's values for them parses without harm, and
// never reads as success once cut off.

#include "connectors/sharepoint/fields.h"
#include "connectors/sharepoint/item_record.h"
#include "connectors/sharepoint/sharepoint_replies.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseSharePointMetaDataResponse, reply);
  CheckParse(ParseSharePointUserInfoResponse, reply);
  CheckParse(ParseSharePointMimeResponse, reply);
  CheckParse(ParseListIdResponse, reply);
  CheckParse(ParseColumnSchemaResponse, reply);
  CheckParse(ParseListItemFieldsResponse, reply);
}

}  // namespace cirrolink::fuzz
