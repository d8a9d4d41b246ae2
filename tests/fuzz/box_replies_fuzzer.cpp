// Any reply that Box gives about the user, an item, a page of a folder or an upload parses without
// harm, and never reads as success once cut off.

#include <cstddef>
#include <cstdint>

#include "connectors/box/box_account_requests.h"
#include "connectors/box/box_requests.h"
#include "connectors/box/box_upload.h"
#include "tests/fuzz/reply_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  const fuzz::ReplyText reply = fuzz::ReadReplyText(data, size);
  fuzz::CheckParse(ParseBoxUserInfoResponse, reply);
  fuzz::CheckParse(ParseBoxMetaDataResponse, reply);
  fuzz::CheckParse(ParseBoxFolderItemsResponse, reply);
  fuzz::CheckParse(ParseBoxFilePutDataResponse, reply);
  return 0;
}
