/*
 * Copies each log line and analytics event that a module sends into the journal's lists, with a
 * null event value kept as empty text.
 */
#include "standin/host/application/journal.h"

namespace standin {

Journal::Journal(Runtime& runtime) {
  using Interface = velmora::VelmViewUserInterfaceTable;
  runtime.Bind<&Interface::WriteLog>(Raises{}, [this](std::int32_t level, const char* line) {
    log.push_back({level, line});
  });
  runtime.Bind<&Interface::LogAnalyticsEvent>(
      Raises{}, [this](const char* scope, const char* event, const char* value) {
        analytics.push_back({scope, event, value ? value : ""});
      });
}

}  // namespace standin
