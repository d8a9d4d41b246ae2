#include "host/memory.h"

#include <cstring>
#include <limits>

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {

void FreeHostMemory::operator()(void* block) const noexcept { VelmSupport().Free(block); }

Memory<char> HostCallocChecked(std::uint32_t count, std::uint32_t size) {
  const std::uint64_t bytes = std::uint64_t{count} * size;
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return nullptr;

  Memory<char> block(static_cast<char*>(VelmSupport().Allocate(bytes)));
  if (block) std::memset(block.get(), 0, bytes);
  return block;
}

Memory<char> HostCallocOrRaise(std::uint32_t count, std::uint32_t size) {
  return Made(HostCallocChecked(count, size));
}

Memory<char> HostStrDup(std::string_view text) {
  if (text.size() >= std::numeric_limits<std::int32_t>::max()) return nullptr;
  return Protected(nullptr, [&] {
    Memory<char> copy = HostCallocOrRaise(static_cast<std::uint32_t>(text.size() + 1), 1);
    text.copy(copy.get(), text.size());
    return copy;
  });
}

std::optional<std::string> TakeString(char* host_string) {
  const Memory<char> owned(host_string);
  if (!owned) return std::nullopt;
  return owned.get();
}

}  // namespace cirrolink::host
