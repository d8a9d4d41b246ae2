#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "standin/host/host.h"
#include "tests/support/scratch_folder.h"

namespace cirrolink {

// A stand-in host in a scratch profile. A test sets the host up, starts the plug-in, and can then
// call the plug-in's code directly; what may raise belongs in a host::Attempt.
//
// The test fails when, with the plug-in unloaded, a handle or a temporary file is left over, or
// when a handle was misused or a frame left open. That is checked after the members of a derived
// fixture are gone, so these may own handles.
class HostTest : public testing::Test {
 protected:
  HostTest();
  ~HostTest() override;

  standin::Host& host() { return *host_; }
  // For the test's own files; the profile is its folder "profile".
  const ScratchFolder& scratch() const { return scratch_; }

  // Loads and initialises the plug-in that is linked into the test. Throws when that fails.
  void Start();
  // Only loads it: it has the host's tables, and none of its objects yet.
  void Load();
  // As Start, with the built module. Its code and state are apart from those linked into the test.
  void StartBuiltModule();

  enum class Profile { kSame, kEmpty };

  // Ends the host, with the checks above, and makes a new one on the same profile or on an empty
  // one. The new one has default settings and no module.
  void ReplaceHost(Profile profile = Profile::kSame);

  // For a test that keeps the plug-in from removing them; until the host is replaced.
  void AllowLeftoverTempFiles() { allow_temp_files_ = true; }

 private:
  void EndHost();

  ScratchFolder scratch_;
  std::optional<standin::Host> host_;
  bool allow_temp_files_ = false;
};

// For tests that need no setting up before the start.
class StartedHostTest : public HostTest {
 protected:
  StartedHostTest() { Start(); }
};

}  // namespace cirrolink
