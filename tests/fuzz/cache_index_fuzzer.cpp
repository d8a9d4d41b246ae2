// Any "Cache.json" loads without harm, keeps only plain file names, and what it keeps is written
// out and read back whole and unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "filesystem/cache/cache_index.h"
#include "filesystem/plain_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using cirrolink::CacheIndex;
  const std::optional<CacheIndex> read =
      CacheIndex::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  const CacheIndex& index = *read;

  std::int64_t total = 0;
  for (const auto& entry : index.entries()) {
    if (!cirrolink::IsPlainName(entry.fileNameOnDisc)) std::abort();
    total += entry.size();
  }
  if (total != index.total_size()) std::abort();

  const std::optional<CacheIndex> again = CacheIndex::Parse(index.Serialize());
  if (!again || again->entries() != index.entries()) std::abort();
  return 0;
}
