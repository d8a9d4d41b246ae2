#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "standin/host/runtime/misuse.h"

namespace standin {

// The stack of exception frames that the host and the module share.
class Frames {
 public:
  explicit Frames(Misuses& misuses) : misuses_(misuses) {}

  // Runs `body` in a frame of the host's own, as every call into a module must be. Answers 0 or the
  // code of the error that ended it.
  velmora::ErrorCode Attempt(const std::function<void()>& body);

  void Push(void (*restore)());
  void Pop();
  [[noreturn]] void Raise(velmora::ErrorCode code);

  velmora::ErrorCode last_error() const { return last_error_; }
  std::size_t depth() const { return restores_.size(); }

 private:
  void CloseOwnFrame(std::size_t outer_depth);

  Misuses& misuses_;
  std::vector<void (*)()> restores_;  // Null for a frame of the host's own.
  velmora::ErrorCode last_error_ = velmora::kNoError;
};

}  // namespace standin
