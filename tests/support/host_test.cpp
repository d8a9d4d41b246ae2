/*
 * Takes a host from its making on the scratch profile to its checked end. The destructor and
 * ReplaceHost both go through EndHost, so neither drops a host unchecked.
 */
#include "tests/support/host_test.h"

#include <filesystem>

#include "platform/platform.h"
#include "plugin/handshake.h"
#include "tests/support/built_module.h"

namespace cirrolink {

HostTest::HostTest() { host_.emplace(scratch_ / "profile"); }

HostTest::~HostTest() {
  EndHost();
  platform::SetClock(std::nullopt);
}

void HostTest::Load() { host().Load(Greet); }

void HostTest::Start() {
  Load();
  host().Initialise();
}

void HostTest::StartBuiltModule() {
  host().Load(BuiltModuleFile());
  host().Initialise();
}

void HostTest::ReplaceHost(Profile profile) {
  EndHost();
  if (profile == Profile::kEmpty) std::filesystem::remove_all(scratch_ / "profile");
  host_.emplace(scratch_ / "profile");
}

void HostTest::EndHost() {
  // Faults go first, so that none hits the unloading. The checks need the module unloaded but the
  // host still there.
  host().faults().Clear();
  host().Unload();
  EXPECT_THAT(host().Problems(), testing::IsEmpty());
  if (!allow_temp_files_) {
    EXPECT_THAT(host().paths().TempFiles(), testing::IsEmpty());
  }
  allow_temp_files_ = false;
  host_.reset();
}

}  // namespace cirrolink
