// Any reply that SharePoint gives about an item, a library or a page of children parses without
// harm, and never reads as success once cut off.

#include <cstddef>
#include <cstdint>

#include "connectors/sharepoint/item_record.h"
#include "tests/fuzz/reply_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cirrolink;
  fuzz::CheckParse(ParseSharePointMetaDataResponse, fuzz::ReadReplyText(data, size));
  return 0;
}
