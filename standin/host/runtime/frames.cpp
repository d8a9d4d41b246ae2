#include "standin/host/runtime/frames.h"

namespace standin {

velmora::ErrorCode Frames::Attempt(const std::function<void()>& body) {
  const std::size_t outer_depth = depth();
  restores_.push_back(nullptr);
  velmora::ErrorCode code = velmora::kNoError;
  try {
    body();
  } catch (const HostError& error) {
    code = error.code == velmora::kNoError ? velmora::kErrorGeneral : error.code;
  } catch (...) {
    CloseOwnFrame(outer_depth);
    throw;
  }
  CloseOwnFrame(outer_depth);
  return code;
}

void Frames::CloseOwnFrame(std::size_t outer_depth) {
  if (depth() > outer_depth + 1) misuses_.emplace_back("a call returned with a frame open");
  restores_.resize(outer_depth);
}

void Frames::Push(void (*restore)()) {
  if (!restore) misuses_.emplace_back("a frame was pushed without a restore routine");
  restores_.push_back(restore);
}

void Frames::Pop() {
  if (restores_.empty() || !restores_.back()) {
    misuses_.emplace_back("a frame was popped that had not been pushed");
    return;
  }
  restores_.pop_back();
}

void Frames::Raise(velmora::ErrorCode code) {
  last_error_ = code;
  if (restores_.empty()) {
    misuses_.push_back("error " + std::to_string(code) + " was raised outside every frame");
  } else if (restores_.back()) {
    restores_.back()();
    misuses_.emplace_back("a restore routine returned");
  }
  throw HostError{code};
}

}  // namespace standin
