/*
 * Formats log lines and hands them, like the analytics events, to the host's user interface table.
 */
#include "core/messages/log.h"

#include <fmt/core.h>

#include "host/tables.h"

namespace cirrolink {

// Nothing separates the prefix from the message: "p:" and "done" end the line as "[msg]p:done".
std::string FormatLogLine(std::string_view prefix, std::string_view message) {
  return fmt::format("[Version:{}] [{}]{}{}", CIRROLINK_VERSION, "msg", prefix, message);
}

void WriteLog(LogLevel level, std::string_view message, std::string_view prefix) {
  host::VelmViewUserInterface().WriteLog(static_cast<std::int32_t>(level),
                                         FormatLogLine(prefix, message).c_str());
}

void LogAnalyticsEvent(const std::string& scope, const std::string& event,
                       const std::string& value) {
  host::VelmViewUserInterface().LogAnalyticsEvent(scope.c_str(), event.c_str(), value.c_str());
}

}  // namespace cirrolink
