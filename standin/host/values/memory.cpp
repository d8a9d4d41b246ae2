/*
 * Hands out heap blocks and keeps each in a map by its address until it is freed, so that a wrong
 * free is recorded and not carried out. The constructor binds Allocate and Free into the module's
 * support table, and Copy and Take use the same map.
 */
#include "standin/host/values/memory.h"

#include <algorithm>

namespace standin {

using Support = velmora::VelmSupportTable;

Memory::Memory(Runtime& runtime) : misuses_(runtime.misuses) {
  runtime.Bind<&Support::Allocate>(Answers{nullptr, velmora::kErrorNoMemory},
                                   [this](std::size_t size) { return Allocate(size); });
  runtime.Bind<&Support::Free>(NeverFails{}, [this](void* block) { Free(block); });
}

char* Memory::Allocate(std::size_t size) {
  auto block = std::make_unique_for_overwrite<char[]>(size);
  char* bytes = block.get();
  std::fill_n(bytes, size, '\xCD');  // Nobody may count on zeros.
  // The map owns the block from here on; moving the pointer leaves the address in `bytes` valid.
  blocks_.emplace(bytes, std::move(block));
  return bytes;
}

void Memory::Free(void* block) {
  if (block && !blocks_.erase(block)) misuses_.emplace_back("a dead or foreign block was freed");
}

char* Memory::Copy(std::string_view bytes) {
  char* block = Allocate(bytes.size() + sizeof(char16_t));
  // Two zero bytes end a string of either unit width.
  std::fill_n(block + bytes.copy(block, bytes.size()), sizeof(char16_t), '\0');
  return block;
}

std::string Memory::Take(char* block) {
  // An unknown block is not read. It gives an empty text, and Free then records the misuse.
  std::string text = blocks_.contains(block) ? block : "";
  Free(block);
  return text;
}

}  // namespace standin
