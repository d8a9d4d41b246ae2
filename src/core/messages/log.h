// Log lines and analytics events. Both go to the host; neither may ever hold a token or a secret.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cirrolink {

enum class LogLevel : std::int32_t { kTrace = 0, kError = 4 };

inline constexpr std::string_view kLogPrefix = "storagePlugin_log:";

std::string FormatLogLine(std::string_view prefix, std::string_view message);
void WriteLog(LogLevel level, std::string_view message, std::string_view prefix = kLogPrefix);

void LogAnalyticsEvent(const std::string& scope, const std::string& event,
                       const std::string& value);

}  // namespace cirrolink
