// Any reply that Google Drive gives about a file or a page of a folder's children parses without
// harm, and never reads as success once cut off.

#include <cstddef>
#include <cstdint>

#include "connectors/googledrive/gdrive_metadata.h"
#include "tests/fuzz/reply_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  const fuzz::ReplyText reply = fuzz::ReadReplyText(data, size);
  fuzz::CheckParse(ParseDriveMetadataResponse, reply);
  fuzz::CheckParse(ParseDriveChildListResponse, reply);
  return 0;
}
