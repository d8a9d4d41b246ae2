#pragma once

#include <atomic>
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

  // The user cancels what the display shows, as its Cancel button does: the exchanges that report
  // their progress to the module are broken off until the display ends. From any thread.
  void Cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

  std::vector<ProgressState> history;
  std::function<void(const ProgressState&)> on_change;

 private:
  // `data` is the monitor's client data.
  template <class Change>
  static void Apply(void* data, Change change);

  Runtime& runtime_;
  Texts& texts_;
  ProgressState state_;
  std::atomic<bool> cancelled_ = false;
};

}  // namespace standin
