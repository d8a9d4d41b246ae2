// Any date text, as the services or the host write them, is read without harm into fields that
// stay within their ranges.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/dates.h"

namespace {

void Check(std::string_view text) {
  velmora::HostTimeRecord record{};
  cirrolink::ParsePdfDate(text, record);
  if (record.month > 12 || record.day > 31 || record.hour > 23 || record.minute > 59 ||
      record.second > 59) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text);
  Check(cirrolink::DateTextForHost(text));
  return 0;
}
