// Any reply that OneDrive or OneDrive for Business gives about the user, the tenant or the sharing
// of a file parses without harm, and never reads as success once cut off.

#include <cstddef>
#include <cstdint>

#include "connectors/onedrive/business_requests.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "tests/fuzz/reply_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  const fuzz::ReplyText reply = fuzz::ReadReplyText(data, size);
  fuzz::CheckParse(ParseOneDriveUserInfoResponse, reply);
  fuzz::CheckParse(ParseGraphEndpointInfoResponse, reply);
  fuzz::CheckParse(ParseODBUserInfoResponse, reply);
  fuzz::CheckParse(ParseODBOrgInfoResponse, reply);
  fuzz::CheckParse(ParseODBSharedFileMetadataResponse, reply);
  return 0;
}
