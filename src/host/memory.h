// Blocks of host memory: for what is handed to the host, and for what the host hands out.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace cirrolink::host {

struct FreeHostMemory {
  void operator()(void* block) const noexcept;
};

template <class T>
using Memory = std::unique_ptr<T, FreeHostMemory>;

// A zeroed block; null when the host has no memory or the product does not fit in 32 bits.
Memory<char> HostCallocChecked(std::uint32_t count, std::uint32_t size);
Memory<char> HostCallocOrRaise(std::uint32_t count, std::uint32_t size);

// A copy of a plain record. Raises when the host has no memory.
template <class Record>
Memory<Record> CopyToHost(const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  void* block = HostCallocOrRaise(1, sizeof(Record)).release();
  return Memory<Record>(std::construct_at(static_cast<Record*>(block), record));
}

// A zero-terminated copy; null when the host has no memory.
Memory<char> HostStrDup(std::string_view text);

// Takes over a zero-terminated string in host memory; nothing for null.
std::optional<std::string> TakeString(char* host_string);

}  // namespace cirrolink::host
