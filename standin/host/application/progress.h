#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/texts.h"

namespace standin {

struct ProgressState {
  bool running = false;  // Between Begin and End.
  std::int32_t duration = 0;
  std::int32_t value = 0;
  std::string text;
};

// The progress monitor. Its state after each of a module's calls goes to `on_change`, or without
// that into `history`.
class Progress {
 public:
  Progress(Runtime& runtime, Texts& texts);

  const ProgressState& state() const { return state_; }

  std::vector<ProgressState> history;
  std::function<void(const ProgressState&)> on_change;

 private:
  // `data` is the monitor's client data.
  template <class Change>
  static void Apply(void* data, Change change);

  Runtime& runtime_;
  Texts& texts_;
  ProgressState state_;
};

}  // namespace standin
