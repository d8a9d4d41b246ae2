#include "core/automation/test_report.h"

#include "core/automation/test_client.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {

QBTestReport::QBTestReport(const char* name)
    : QBTestParams(host::Protected(host::Cabinet(), host::MakeCabinet)) {
  host::Attempt([&] {
    if (!cabinet_ || !name || !*name || !host::IsFeatureTableAvailable()) return;
    if (QBTestClient().AttachReport(name, cabinet_)) {
      cabinet_ = owned_.Release();
    } else {
      cabinet_ = nullptr;
      owned_ = {};
    }
  });
}

void ReportToHarness(const char* report, const char* key, std::string_view value) {
  if (host::Protected(false, host::IsAutomationModeOn)) QBTestReport(report).PutString(key, value);
}

}  // namespace cirrolink
