#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "standin/host/runtime/misuse.h"
#include "velmora/types.h"

namespace standin {

// What the host tells a user of an error: "not found (0x400a0011)".
std::string Describe(velmora::ErrorCode code);

// A value, or the code of the error that kept it from being had.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(HostError failure) : error_(failure.code) {}

  explicit operator bool() const { return value_.has_value(); }
  velmora::ErrorCode error() const { return error_; }

  // These throw std::runtime_error, with the error's description, when there is no value.
  T& operator*() & { return Checked(*this); }
  const T& operator*() const& { return Checked(*this); }
  T operator*() && { return std::move(Checked(*this)); }
  T* operator->() { return &Checked(*this); }
  const T* operator->() const { return &Checked(*this); }

 private:
  static auto& Checked(auto& self) {
    if (!self.value_) throw std::runtime_error(Describe(self.error_));
    return *self.value_;
  }

  std::optional<T> value_;
  velmora::ErrorCode error_ = velmora::kNoError;
};

// For code that runs in a host frame: both end the frame with the error, when there is one.
inline void OrRaise(velmora::ErrorCode code) {
  if (code != velmora::kNoError) throw HostError{code};
}

template <class T>
T OrRaise(Result<T> result) {
  OrRaise(result.error());
  return *std::move(result);
}

}  // namespace standin
