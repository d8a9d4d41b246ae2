/*
 * Checks the handshake by which host and plug-in agree on a version, then whole start and unload
 * rounds. Greet grants a version and hands back a setup procedure; setup fills in the handshake
 * callback, and that callback fills in the plug-in's own callbacks. Each step depends on the
 * pointer that the one before it supplied.
 */
#include "plugin/handshake.h"

#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using testing::IsEmpty;
using velmora::kHandshakeVersion;

class HandshakeTest : public HostTest {
 protected:
  velmora::HostSetupRecord SetupRecord(std::uint32_t version) {
    return {version, 7, &host().runtime().table<velmora::CoreTable>()};
  }
};

TEST_F(HandshakeTest, GrantsNoLaterVersionThanEitherSideKnows) {
  std::uint32_t granted = 0;
  velmora::SetupProc setup = nullptr;
  // The host offers 0x30000 and is granted 0x20000; an offer of 0x10000 is granted as it stands.
  ASSERT_TRUE(Greet(0x30000, &granted, &setup, nullptr));
  EXPECT_EQ(granted, 0x20000u);
  ASSERT_TRUE(Greet(0x10000, &granted, &setup, nullptr));
  EXPECT_EQ(granted, 0x10000u);
}

TEST_F(HandshakeTest, RefusesAnyOtherVersionAndWritesNothing) {
  std::uint32_t granted = 0;
  velmora::SetupProc setup = nullptr;
  ASSERT_TRUE(Greet(kHandshakeVersion, &granted, &setup, nullptr));

  velmora::HostSetupRecord old_record = SetupRecord(0x10000);
  // The version is given twice, as an argument and in the record. Either one being wrong is enough
  // for a refusal.
  EXPECT_FALSE(setup(kHandshakeVersion, &old_record));
  velmora::HostSetupRecord record = SetupRecord(kHandshakeVersion);
  EXPECT_FALSE(setup(0x10000, &record));
  EXPECT_EQ(record.handshake, nullptr);

  ASSERT_TRUE(setup(kHandshakeVersion, &record));
  velmora::HostHandshakeRecord callbacks = {};
  // Setup has succeeded, yet the next step checks the version again for itself.
  EXPECT_FALSE(record.handshake(0x30000, &callbacks));
  EXPECT_EQ(callbacks.initialise, nullptr);
}

TEST_F(HandshakeTest, TheLinkedPlugInStartsAgainAfterAnUnload) {
  // The second round would show state left over from the first.
  for (int round = 0; round < 2; ++round) {
    Start();
    EXPECT_EQ(host().extension()->name(), "Cirrolink");
    host().Unload();
    EXPECT_THAT(host().Problems(), IsEmpty());
  }
}

TEST_F(HandshakeTest, TheBuiltModuleStartsAgainAfterAnUnload) {
  for (int round = 0; round < 2; ++round) {
    // The same two rounds as above, through the built module instead of the code linked into the
    // test.
    StartBuiltModule();
    EXPECT_EQ(host().extension()->name(), "Cirrolink");
    host().Unload();
    EXPECT_THAT(host().Problems(), IsEmpty());
  }
}

}  // namespace
}  // namespace cirrolink
