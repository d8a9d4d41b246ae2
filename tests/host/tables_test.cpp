#include "host/tables.h"

#include "host/application.h"
#include "tests/support/host_test.h"

namespace cirrolink::host {
namespace {

class TableImportTest : public HostTest {
 protected:
  // Turns a refused load into false so that one test can load many times; exceptions of other
  // types still fail the test.
  bool Loads() {
    try {
      Load();
      return true;
    } catch (const standin::LoadError&) {
      return false;
    }
  }
  standin::Core& core() { return host().core(); }
};

TEST_F(TableImportTest, ARequiredTableIsNeededAtItsMinimumVersion) {
  const std::pair<const char*, std::uint32_t> required[] = {
      {"VelmSupport", 0x80000}, {"Core", 0x50000},           {"Xob", 0x60000},
      {"PDModel", 0x60000},     {"PDFEditWrite", 0x60000},   {"PDFEditRead", 0x60000},
      {"PDSysFont", 0x40000},   {"PagePDEContent", 0x60000}, {"VelmView", 0x60000},
      {"PDSWrite", 0x60000},    {"PDSRead", 0x60000},        {"Win", 0x50000},
      {"QBExtra", 0x60000},     {"CoreTool", 0x800D0000},    {"VelmViewUserInterface", 0xA0000},
  };
  // Each table is tried one version below its minimum and then at it. The second step also
  // restores the table, without which the loads for the tables after it would fail.
  for (const auto& [name, minimum] : required) {
    core().SetVersion(name, minimum - 1);
    EXPECT_FALSE(Loads()) << name;
    core().SetVersion(name, minimum);
    EXPECT_TRUE(Loads()) << name;
  }
}

TEST_F(TableImportTest, OptionalTablesStayNull) {
  core().Withhold("UITCORE");
  core().Withhold("InetAxes");
  Start();
  EXPECT_EQ(UITCORE(), nullptr);
  EXPECT_EQ(InetAxes(), nullptr);
  EXPECT_FALSE(IsAutomationModeOn());
}

TEST_F(TableImportTest, AVersionThatTheHostCannotTellIsFoundByAsking) {
  core().SetVersion("PDSysFont", 0x40007);
  core().ConcealVersion("PDSysFont");
  core().ConcealVersion("Xob");
  core().SetVersion("Win", 0x50007);
  Load();
  // Asking may settle on a lower version than the real one: 0x40007 is recorded as 0x40005. Win
  // does tell its version, so it is recorded exactly.
  EXPECT_EQ(imported_tables.pd_sys_font.version, 0x40005u);
  EXPECT_EQ(imported_tables.xob.version, 0x50001u);
  EXPECT_EQ(imported_tables.win.version, 0x50007u);
}

TEST_F(TableImportTest, ASupportTableThatIsTooOldOrOfUnknownVersionWillNotDo) {
  core().SetVersion("VelmSupport", 0x50001);
  EXPECT_FALSE(Loads());
  core().SetVersion("VelmSupport", 0x80000);
  // The version is high enough now, but unlike the tables in the test above, this one is refused
  // when its version is concealed.
  core().ConcealVersion("VelmSupport");
  EXPECT_FALSE(Loads());
}

TEST_F(TableImportTest, TheFeatureTableIsLookedForOnceUnlessForced) {
  Load();
  EXPECT_FALSE(IsFeatureTableAvailable());
  host().harness().Install();
  // The earlier negative answer is remembered, so installing the table changes nothing until the
  // caller forces a new look.
  EXPECT_FALSE(IsFeatureTableAvailable());
  EXPECT_TRUE(IsFeatureTableAvailable(true));
}

}  // namespace
}  // namespace cirrolink::host
