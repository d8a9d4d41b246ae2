#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "standin/host/runtime/runtime.h"

namespace standin {

// Host memory.
class Memory {
 public:
  explicit Memory(Runtime& runtime);

  char* Allocate(std::size_t size);
  void Free(void* block);

  // A block that holds `bytes` and a terminator wide enough for UTF-16.
  char* Copy(std::string_view bytes);
  // Reads a zero-terminated block and frees it; empty for null.
  std::string Take(char* block);

  std::size_t live() const { return blocks_.size(); }

 private:
  Misuses& misuses_;
  std::unordered_map<const void*, std::unique_ptr<char[]>> blocks_;
};

}  // namespace standin
