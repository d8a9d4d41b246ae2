#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "standin/host/runtime/misuse.h"

namespace standin {

inline std::uintptr_t last_handle_value = 0;

// A value that no handle of any kind has had before, so that a dead handle stays dead.
template <class Handle>
Handle NewHandle() {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is never dereferenced.
  return reinterpret_cast<Handle>(++last_handle_value);
}

// The objects behind one kind of handle. An object stays where it is until it is released.
template <class Handle, class Object>
class Handles {
 public:
  Handles(Misuses& misuses, std::string kind) : misuses_(misuses), kind_(std::move(kind)) {}

  Handle Add(Object object) {
    const auto handle = NewHandle<Handle>();
    entries_.emplace(handle, Entry{std::move(object)});
    return handle;
  }

  // All of these throw HostError for a null or dead handle, and note the misuse.
  Object& Get(Handle handle) { return Find(handle, "used").object; }
  Object Release(Handle handle) {
    FindUnadopted(handle, "released");
    return Drop(handle);
  }
  // Makes the handle the host's: it can still be used, but only Drop ends it.
  Handle Adopt(Handle handle) {
    FindUnadopted(handle, "handed over").adopted = true;
    return handle;
  }
  Object Drop(Handle handle) {
    Object object = std::move(Find(handle, "dropped").object);
    entries_.erase(handle);
    return object;
  }

  // How many handles someone still has to release.
  std::size_t live() const {
    return std::ranges::count_if(entries_, [](const auto& entry) { return !entry.second.adopted; });
  }

 private:
  struct Entry {
    Object object;
    bool adopted = false;
  };

  Entry& Find(Handle handle, const char* verb) {
    const auto found = entries_.find(handle);
    if (found == entries_.end()) Refuse(handle ? "a dead " : "a null ", verb);
    return found->second;
  }

  Entry& FindUnadopted(Handle handle, const char* verb) {
    Entry& entry = Find(handle, verb);
    if (entry.adopted) Refuse("the host's own ", verb);
    return entry;
  }

  [[noreturn]] void Refuse(const char* which, const char* verb) {
    misuses_.push_back(which + kind_ + " was " + verb);
    throw HostError{velmora::kErrorBadArgument};
  }

  Misuses& misuses_;
  std::string kind_;
  std::unordered_map<Handle, Entry> entries_;
};

}  // namespace standin
