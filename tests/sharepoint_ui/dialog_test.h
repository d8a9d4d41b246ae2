#pragma once

#include <functional>
#include <string>
#include <utility>

#include "connectors/sharepoint/column_record.h"
#include "host/protected.h"
#include "tests/support/host_test.h"

namespace cirrolink {

// Runs dialogs of the plug-in in the stand-in host, with the user's actions scripted in advance.
class DialogTest : public StartedHostTest {
 protected:
  // The next dialog to open gets `script`.
  void Then(std::function<void(standin::Dialog&)> script) {
    host().dialogs().scripts.push_back(std::move(script));
  }

  // Runs `body` as a callback of the host would, and fails the test when an error escapes it.
  template <class Body>
  void Run(Body&& body) {
    EXPECT_EQ(host::Attempt(std::forward<Body>(body)), velmora::kNoError);
    EXPECT_TRUE(host().dialogs().scripts.empty()) << "a scripted dialog never opened";
  }
};

inline SharePointColumnRecord Column(std::string type, std::string value = {}) {
  SharePointColumnRecord record;
  record.type = std::move(type);
  record.value = std::move(value);
  record.displayName = "Field";
  return record;
}

}  // namespace cirrolink
