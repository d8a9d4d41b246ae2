// Any reply that OneDrive or OneDrive for Business gives about the user, the tenant or the sharing
// of a file parses without harm, and never reads as success once cut off.

#include "connectors/onedrive/business_requests.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "tests/fuzz/reply_fuzzing.h"

namespace cirrolink::fuzz {

void CheckParsers(const ReplyText& reply) {
  CheckParse(ParseOneDriveUserInfoResponse, reply);
  CheckParse(ParseGraphEndpointInfoResponse, reply);
  CheckParse(ParseODBUserInfoResponse, reply);
  CheckParse(ParseODBOrgInfoResponse, reply);
  CheckParse(ParseODBSharedFileMetadataResponse, reply);
}

}  // namespace cirrolink::fuzz
