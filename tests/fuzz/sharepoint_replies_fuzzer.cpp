// Any reply that SharePoint gives about an item, a library or a page of children parses without
// harm, and never reads as success once cut off.

#include "connectors/sharepoint/item_record.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) { CheckParse(ParseSharePointMetaDataResponse, reply); }

}  // namespace cirrolink::fuzz
