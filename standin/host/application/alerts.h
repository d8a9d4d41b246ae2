#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/texts.h"

namespace standin {

struct Alert {
  velmora::AlertIcon icon;
  velmora::AlertButtons button_set;
  std::string message;
  std::vector<std::string> buttons;  // As they are labelled.
  std::uint64_t owner;
  std::uint16_t flag;
};

// An answer is the number of a button, from 1, or this.
inline constexpr std::uint32_t kAlertDismissed = 0;

// An alert gets the next of `answers`; without one `on_alert` is asked, or else it is dismissed.
struct Alerts {
  Alerts(Runtime& runtime, Texts& texts);

  std::vector<std::string> Messages() const;

  std::vector<Alert> shown;
  std::deque<std::uint32_t> answers;
  std::function<std::uint32_t(const Alert&)> on_alert;
};

}  // namespace standin
