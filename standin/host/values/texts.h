#pragma once

#include <string>

#include "standin/host/runtime/handles.h"
#include "standin/host/runtime/runtime.h"
#include "standin/host/values/memory.h"

namespace standin {

// The texts that have handles, each as UTF-8: Add makes one, Get reads or changes it.
// A string filter puts a text in square brackets. Filter 3 leaves it alone: user ids pass through
// that one at every start, and the account store must still know them.
class Texts : public Handles<velmora::HostText, std::string> {
 public:
  Texts(Runtime& runtime, Memory& memory);
};

// A text of the host's own, to be lent to a module.
class ScopedText {
 public:
  explicit ScopedText(Texts& texts, std::string value = {})
      : texts_(texts), handle_(texts.Adopt(texts.Add(std::move(value)))) {}
  ~ScopedText() { texts_.Drop(handle_); }
  ScopedText(const ScopedText&) = delete;
  ScopedText& operator=(const ScopedText&) = delete;

  velmora::HostText get() const { return handle_; }
  std::string value() const { return texts_.Get(handle_); }

 private:
  Texts& texts_;
  velmora::HostText handle_;
};

}  // namespace standin
