// Any reply that Google Drive gives about a file or a page of a folder's children parses without
// harm, and never reads as success once cut off.

#include "connectors/googledrive/gdrive_metadata.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseDriveMetadataResponse, reply);
  CheckParse(ParseDriveChildListResponse, reply);
}

}  // namespace cirrolink::fuzz
