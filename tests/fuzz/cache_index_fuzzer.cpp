// Any "Cache.json" loads without harm, keeps only plain file names, and what it keeps is written
// out and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "filesystem/cache/cache_index.h"
#include "filesystem/plain_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using cirrolink::CacheIndex;
  const CacheIndex index =
      CacheIndex::Parse(std::string_view(reinterpret_cast<const char*>(data), size));

  std::int64_t total = 0;
  for (const auto& entry : index.entries()) {
    if (!cirrolink::IsPlainName(entry.fileNameOnDisc)) std::abort();
    total += entry.size();
  }
  if (total != index.total_size()) std::abort();

  const CacheIndex again = CacheIndex::Parse(index.Serialize());
  if (again.entries() != index.entries()) std::abort();
  return 0;
}
