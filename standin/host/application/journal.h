#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standin/host/runtime/runtime.h"

namespace standin {

struct LogLine {
  std::int32_t level;
  std::string text;
};

struct AnalyticsEvent {
  std::string scope, event, value;
  bool operator==(const AnalyticsEvent&) const = default;
};

// What a module has logged and what it has told analytics, oldest first.
struct Journal {
  explicit Journal(Runtime& runtime);

  std::vector<LogLine> log;
  std::vector<AnalyticsEvent> analytics;
};

}  // namespace standin
