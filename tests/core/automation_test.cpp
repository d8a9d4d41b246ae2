#include <cmath>

#include "core/automation/test_client.h"
#include "core/automation/test_report.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::Text;
using testing::ElementsAre;
using testing::IsEmpty;

// Returns -1 when "number" is absent or not a number, which lets a test tell that the procedure
// ran but found nothing to read.
std::int32_t AnswerTheNumber(void*, velmora::HostCabinet parameters) {
  return static_cast<std::int32_t>(QBTestParams(parameters).GetDouble("number").value_or(-1));
}

using NoHarnessTest = StartedHostTest;

TEST_F(NoHarnessTest, NothingIsAskedOfIt) {
  QBTestClient client;
  EXPECT_FALSE(client.RegisterHook("hook", AnswerTheNumber));
  EXPECT_EQ(client.CallProcA(nullptr, "any", {}), kTestProcMapMissing);
  EXPECT_THAT(client.ListProcNamesB(), IsEmpty());
  ReportToHarness("report", "key", "value");

  QBTestReport report("report");
  // The report still works as a local store: the value can be read back although there is no
  // harness to receive it.
  report.PutBool("private", true);
  EXPECT_EQ(report.GetBool("private"), true);
  EXPECT_FALSE(host().core().WasAskedFor("QBTest"));
}

class HarnessTest : public HostTest {
 protected:
  HarnessTest() {
    // The harness must be in place before Start(), so that the started code can find it.
    harness().Install();
    Start();
  }

  standin::Harness& harness() { return host().harness(); }
};

TEST_F(HarnessTest, AReportOutlivesItsWriter) {
  {
    QBTestReport report("report");
    report.PutBool("flag", true);
    report.PutNull("nothing");
  }
  // Opens a second report under the same name instead of adding to the first, hence two cabinets
  // below. The first was written by an object whose scope has already ended.
  ReportToHarness("report", "url", "é");
  EXPECT_THAT(harness().Reports("report"),
              ElementsAre(Cabinet{{"flag", true}, {"nothing", standin::Null()}},
                          Cabinet{{"url", Text{"é"}}}));
}

TEST_F(HarnessTest, AReportThatCannotBeMadeIsDroppedQuietly) {
  ReportToHarness("", "key", "no name");
  for (const char* call : {"IsAutomationModeOn", "NewCabinet", "AcquireTestObject"}) {
    // One call at a time raises, and the faults are cleared before the next round, so each round
    // tests a single failing step. The count at the end must still be zero.
    host().faults().Fail(call, {.raise = true});
    ReportToHarness("report", "key", call);
    host().faults().Clear();
  }
  harness().automation_mode = false;
  ReportToHarness("report", "key", "switched off");

  harness().accepts_reports = false;
  // A refused report takes writes without complaint but stores nothing, so reading the key back
  // gives kAbsent.
  QBTestReport refused("report");
  refused.PutString("key", "refused");
  EXPECT_EQ(refused.GetType("key"), TestValueType::kAbsent);
  EXPECT_EQ(harness().report_count(), 0);
}

TEST_F(HarnessTest, AHookReadsTheParametersItIsLent) {
  ASSERT_TRUE(QBTestClient().RegisterHook("hook", AnswerTheNumber));
  EXPECT_EQ(harness().CallHook("hook", Cabinet{{"number", 7}}), 7);
  // Text "7" is not converted to a number, and a hook called with no cabinet at all reads the same
  // as one whose key is missing: both answer -1.
  EXPECT_EQ(harness().CallHook("hook", Cabinet{{"number", Text{"7"}}}), -1);
  EXPECT_EQ(harness().CallHook("hook", std::nullopt), -1);
}

TEST_F(HarnessTest, AProcedureIsFoundByTheStartOfALongName) {
  // The name is exactly as long as the limit allows. Asking for it with "more" appended still
  // finds it, and the -1 comes from AnswerTheNumber, which got empty parameters. A short name gets
  // no such leeway: "firs" does not find "first".
  const std::string name(velmora::kMaxTestNameLength, 'n');
  harness().AddProcedure(name, AnswerTheNumber);
  harness().AddProcedure("first", AnswerTheNumber);

  QBTestClient client;
  EXPECT_THAT(client.ListProcNamesA(), ElementsAre("first", name));
  EXPECT_EQ(client.CallProcA(nullptr, name + "more", {}), -1);
  EXPECT_EQ(client.CallProcB(nullptr, "firs", {}), kTestProcNotFound);
  EXPECT_EQ(client.CallProcB(nullptr, "z", {}), kTestProcNotFound);
}

TEST_F(HarnessTest, ParametersMatchByKindAndValue) {
  const auto lend = [&](const Cabinet& values) {
    return host::Cabinet(host().cabinets().Add(values));
  };
  const QBTestParams actual(lend({{"flag", false},
                                  {"nan", std::nan("")},
                                  {"number", 2},
                                  {"sub", Cabinet()},
                                  {"text", Text{"a"}}}));
  using enum TestValueType;
  EXPECT_EQ(actual.ListKeyTypes(), (std::map<std::string, TestValueType>{{"flag", kBoolean},
                                                                         {"nan", kNumber},
                                                                         {"number", kNumber},
                                                                         {"sub", kCabinet},
                                                                         {"text", kString}}));

  // An expected null asks just that the key be present, whatever its kind, so it matches "sub" but
  // not "missing". Numbers compare by value, 2 with 2.0, but never across kinds: a false flag is
  // not 0. NaN equals nothing, itself included, and a cabinet does not match even an equal empty
  // cabinet.
  const std::pair<Cabinet, bool> cases[] = {
      {Cabinet(), true},
      {Cabinet{{"flag", false}, {"number", 2.0}, {"text", std::string("a")}}, true},
      {Cabinet{{"sub", standin::Null()}}, true},
      {Cabinet{{"missing", standin::Null()}}, false},
      {Cabinet{{"missing", false}}, false},
      {Cabinet{{"flag", 0}}, false},
      {Cabinet{{"number", 2}, {"text", Text{"b"}}}, false},
      {Cabinet{{"nan", std::nan("")}}, false},
      {Cabinet{{"sub", Cabinet()}}, false},
  };
  for (const auto& [expected, matches] : cases) {
    EXPECT_EQ(actual.ContainsAll(QBTestParams(lend(expected))), matches) << expected;
  }
}

}  // namespace
}  // namespace cirrolink
