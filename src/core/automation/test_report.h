// Reports tell the automation harness what the plug-in did. One may say whether a token was
// obtained, never what it is.

#pragma once

#include <string_view>

#include "core/automation/test_params.h"

namespace cirrolink {

// Is handed to the harness as it is made, and written to afterwards. When no harness takes it, the
// values are lost without a word. Make one only if host::IsAutomationModeOn().
class QBTestReport : public QBTestParams {
 public:
  explicit QBTestReport(const char* name);
};

// A report of one text. Does nothing outside automation mode, and never raises.
void ReportToHarness(const char* report, const char* key, std::string_view value);

}  // namespace cirrolink
