#include "sharepoint_ui/dialogs/check_in_dialog.h"

#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

using velmora::kItemCancel;
using velmora::kItemOk;

using CheckInDialogTest = DialogTest;

TEST_F(CheckInDialogTest, OkHandsOverTheCommentAndTheBox) {
  Then([](standin::Dialog& dialog) {
    EXPECT_EQ(dialog.title(), "Check In");
    EXPECT_EQ(dialog.Item("verc").text, "Version Comments");
    // The caller's comment is "stale" at this point, so an empty entry shows that it is not used
    // as the starting text.
    EXPECT_EQ(dialog.Item("edtc").text, "");
    EXPECT_FALSE(dialog.Item("chk1").checked);
    dialog.Type("edtc", "Totals fixed\nand signed");
    dialog.Check("chk1", true);
    dialog.Press(kItemOk);
  });
  std::string comment = "stale";
  bool keep = false;
  Run([&] { EXPECT_EQ(RunCheckInDialog(comment, keep), kItemOk); });
  EXPECT_EQ(comment, "Totals fixed\nand signed");
  EXPECT_TRUE(keep);
  EXPECT_EQ(host().dialogs().runs.back().name, "SharePointVersioningDlg");
}

TEST_F(CheckInDialogTest, AnEmptyCommentIsAllowed) {
  Then([](standin::Dialog& dialog) { dialog.Press(kItemOk); });
  std::string comment = "stale";
  bool keep = true;
  Run([&] { EXPECT_EQ(RunCheckInDialog(comment, keep), kItemOk); });
  EXPECT_EQ(comment, "");
  EXPECT_FALSE(keep);
}

TEST_F(CheckInDialogTest, CancelHandsOverNothingOfWhatWasTyped) {
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "Draft");
    dialog.Check("chk1", true);
    dialog.Press(kItemCancel);
  });
  // Cancel still writes both outputs: "stale" becomes empty and true becomes false. Only the
  // returned item tells this from an OK with nothing typed.
  std::string comment = "stale";
  bool keep = true;
  Run([&] { EXPECT_EQ(RunCheckInDialog(comment, keep), kItemCancel); });
  EXPECT_EQ(comment, "");
  EXPECT_FALSE(keep);
}

TEST_F(CheckInDialogTest, AModalDialogHasAHostWindowWhileItRuns) {
  Then([&](standin::Dialog& dialog) {
    // The counts are read inside the script because the dialog is open only while the script runs.
    EXPECT_EQ(host().dialogs().live_windows(), 1u);
    EXPECT_EQ(host().dialogs().attached_windows(), 1u);
    dialog.Press(kItemOk);
  });
  std::string comment;
  bool keep = false;
  Run([&] { RunCheckInDialog(comment, keep); });
  EXPECT_EQ(host().dialogs().windows_made, 1u);
}

TEST_F(CheckInDialogTest, InASandboxTheDialogIsMadeInSteps) {
  ReplaceHost();
  host().dialogs().sandboxed = true;
  host().dialogs().context_ready = false;
  Start();
  Then([](standin::Dialog& dialog) {
    dialog.Type("edtc", "From the sandbox");
    dialog.Press(kItemOk);
  });
  std::string comment;
  bool keep = false;
  Run([&] { EXPECT_EQ(RunCheckInDialog(comment, keep), kItemOk); });
  EXPECT_EQ(comment, "From the sandbox");
  EXPECT_EQ(host().dialogs().context_preparations, 1);
}

TEST_F(CheckInDialogTest, WithoutADialogManagerNothingIsShown) {
  ReplaceHost();
  host().core().Withhold("UITCORE");
  Start();
  std::string comment;
  // Starts as true to show that the box is reset even when no dialog opens. No script is queued
  // here, since Run would report it as unused.
  bool keep = true;
  Run([&] { EXPECT_EQ(RunCheckInDialog(comment, keep), velmora::kNoDialog); });
  EXPECT_FALSE(keep);
}

TEST_F(CheckInDialogTest, DialogAnalyticsNeedBothSwitches) {
  Then([](standin::Dialog& dialog) { dialog.Press(kItemOk); });
  std::string comment;
  bool keep = false;
  Run([&] { RunCheckInDialog(comment, keep); });
  // Other events may be in the journal; only those with the scope "Dialog" are ruled out.
  for (const auto& event : host().journal().analytics) EXPECT_NE(event.scope, "Dialog");
}

TEST_F(CheckInDialogTest, DialogAnalyticsWhenTheUserAllowsThem) {
  ReplaceHost();
  host().settings().preferences.Put("ZOL/EnableZOLAnalytics", true);
  Start();
  Then([](standin::Dialog& dialog) { dialog.Press(kItemOk); });
  std::string comment;
  bool keep = false;
  Run([&] { RunCheckInDialog(comment, keep); });
  EXPECT_THAT(host().journal().analytics, testing::Contains(standin::AnalyticsEvent{
                                              "Dialog", "SharePointVersioningDlg", "closed 1"}));
}

}  // namespace
}  // namespace cirrolink
