// Any reply to a token request, an item or page request of Microsoft Graph, or an upload session
// request parses without harm, and never reads as success once cut off.

#include <cstddef>
#include <cstdint>

#include "connectors/common/drive_item.h"
#include "connectors/common/tokens.h"
#include "connectors/common/upload_session.h"
#include "tests/fuzz/reply_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  const fuzz::ReplyText reply = fuzz::ReadReplyText(data, size);
  fuzz::CheckParse(ParseTokenResponse, reply);
  fuzz::CheckParse(ParseDriveItemResponse, reply);
  fuzz::CheckParse(ParseUploadSessionResponse, reply);
  return 0;
}
