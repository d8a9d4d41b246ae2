#include <functional>

#include "core/messages/resource_module.h"
#include "sharepoint_ui/dialogs/layouts.h"
#include "sharepoint_ui/dialogs/zol_dialog.h"
#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using velmora::kItemCancel;
using velmora::kItemOk;

// A dialog of the check-in layout whose every answer a test chooses.
class FrameDialog : public CVelmZOLDialog {
 public:
  using CVelmZOLDialog::CVelmZOLDialog;
  using CVelmZOLDialog::Item;

  // May stay empty, in which case InitItems does nothing. It runs while the dialog is being set
  // up, before the script gets it.
  std::function<void(FrameDialog&)> on_init;
  std::function<bool()> on_ok = [] { return true; };
  // All zeros leaves the placement to the host, as the placement test below shows.
  velmora::DialogRect initial_bounds{};
  bool cleaned_up = false;

  void InitItems() override {
    if (on_init) on_init(*this);
  }
  bool OnOK() override { return on_ok(); }
  void Cleanup() override { cleaned_up = true; }
  velmora::DialogRect GetInitialBounds() override { return initial_bounds; }
};

class DialogFrameTest : public DialogTest {
 protected:
  velmora::ItemId RunFrame(FrameDialog& dialog) {
    // A run that fails before the dialog opens thus returns kNoDialog and cannot be taken for a
    // press.
    velmora::ItemId closed_by = velmora::kNoDialog;
    Run([&] {
      // Not used by name: it is kept alive until RunModalDialog has returned.
      const StZOLResourceContext resources;
      closed_by = RunModalDialog(dialog, kDialogStyleModal, CurrentResourceContext(),
                                 GetHostAppHandle(), "FrameDialog", kCheckInLayout);
    });
    return closed_by;
  }
  standin::Dialogs& dialogs() { return host().dialogs(); }
};

TEST_F(DialogFrameTest, OkThatTheDialogRefusesLeavesItOpen) {
  int presses = 0;
  FrameDialog dialog;
  // The first press gives 1 > 1, which refuses the OK; the second gives 2 > 1 and lets the dialog
  // close.
  dialog.on_ok = [&] { return ++presses > 1; };
  Then([](standin::Dialog& shown) {
    shown.Press(kItemOk);
    EXPECT_FALSE(shown.closed());
    shown.Press(kItemOk);
    EXPECT_TRUE(shown.closed());
  });
  EXPECT_EQ(RunFrame(dialog), kItemOk);
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(dialog.cleaned_up);
  EXPECT_EQ(dialog.host_dialog(), nullptr) << "the dialog outlived its run";
}

TEST_F(DialogFrameTest, PlacementByTheInitialBounds) {
  struct Case {
    velmora::DialogRect initial;
    bool bounds_set, centred, host_places;
  };
  // The first rectangle is 400 by 300 and is used as given. One without width, or with its bottom
  // above its top, is ignored and the dialog is centred. All zeros has no size either, but it is a
  // case of its own: the host chooses the place.
  for (const Case& c : {
           Case{{10, 20, 410, 320}, true, false, false},
           Case{{10, 20, 10, 320}, false, true, false},   // No width.
           Case{{10, 320, 410, 20}, false, true, false},  // Upside down.
           Case{{0, 0, 0, 0}, false, false, true},
       }) {
    SCOPED_TRACE(testing::Message() << c.initial.left << "," << c.initial.top << ","
                                    << c.initial.right << "," << c.initial.bottom);
    // The host's list would otherwise still hold the calls of the previous case.
    dialogs().window_calls.clear();
    FrameDialog dialog;
    dialog.initial_bounds = c.initial;
    Then([&](standin::Dialog& shown) {
      EXPECT_EQ(shown.bounds.has_value(), c.bounds_set);
      // The bounds are an optional, which may be read only when they were set.
      if (c.bounds_set) {
        EXPECT_EQ(*shown.bounds, c.initial);
      }
      EXPECT_EQ(shown.centred, c.centred);
      shown.Press(kItemCancel);
    });
    EXPECT_EQ(RunFrame(dialog), kItemCancel);
    if (c.host_places) {
      EXPECT_THAT(dialogs().window_calls,
                  ElementsAre("PrepareWindowPlacement", "SetWindowFrame", "ActivateWindow"));
    } else {
      EXPECT_THAT(dialogs().window_calls, ElementsAre("SetWindowFrame", "ActivateWindow"));
    }
  }
}

TEST_F(DialogFrameTest, CentredOverTheMiddleOfItsParent) {
  struct Case {
    platform::WindowRect parent, window, expected;
  };
  // In the first case the parent's middle is at 300 across and 350 down, so a window of 100 by 50
  // starts at 250 and 325. In the second the left edge would be -500 - 150 = -650 and is moved to
  // 0, with the width of 300 kept. The third starts at 101 - 50 - 25 = 26, not at 50 - 25 = 25, so
  // the edge from which the halves are counted matters.
  for (const Case& c : {
           Case{{100, 200, 500, 500}, {0, 0, 100, 50}, {250, 325, 350, 375}},
           // Never off the left of the screen, though it may stand above it.
           Case{{-900, -700, -100, -300}, {0, 0, 300, 100}, {0, -550, 300, -450}},
           // Halves of odd sizes are rounded toward zero.
           Case{{0, 0, 101, 51}, {7, 9, 58, 30}, {26, 16, 77, 37}},
       }) {
    EXPECT_EQ(CentredOver(c.parent, c.window), c.expected)
        << c.parent.left << "," << c.parent.top << "," << c.parent.right << "," << c.parent.bottom;
  }
}

TEST_F(DialogFrameTest, AModalDialogIsMadeOverTheApplicationsWindow) {
  FrameDialog dialog;
  // The parent is already known after construction, before the dialog runs.
  EXPECT_EQ(dialog.modal_parent(), dialogs().app_parent());
  Then([&](standin::Dialog& shown) {
    EXPECT_EQ(shown.parent(), dialogs().app_window());
    EXPECT_EQ(dialogs().attached_windows(), 1u);
    shown.Press(kItemOk);
  });
  RunFrame(dialog);
  EXPECT_EQ(dialogs().attached_windows(), 0u);
  EXPECT_EQ(dialogs().live_windows(), 0u);
}

TEST_F(DialogFrameTest, ParentWindowsByStyle) {
  const standin::Dialogs& host_windows = dialogs();
  struct Case {
    velmora::ParentHandle parent;
    std::int32_t style;
    void* expected;
  };
  // Styles 0 and 1 form the modal class here. The difference shows most with a null parent: style
  // 1 gives no window, while style 4 falls back to the application's.
  for (const Case& c : {
           // The modal class takes the parent's window, whatever it is.
           Case{host_windows.app_parent(), 1, host_windows.app_window()},
           Case{host_windows.document_parent(), 0, host_windows.document_window()},
           Case{nullptr, 1, nullptr},
           // The others take a document's window, and else the application's.
           Case{host_windows.document_parent(), 2, host_windows.document_window()},
           Case{host_windows.app_parent(), 7, host_windows.app_window()},
           Case{nullptr, 4, host_windows.app_window()},
       }) {
    EXPECT_EQ(DialogParentWindow(c.parent, c.style), c.expected) << "style " << c.style;
  }
}

TEST_F(DialogFrameTest, InASandboxTheWindowsOutsideWaitForTheDialog) {
  ReplaceHost();
  dialogs().sandboxed = true;
  Start();
  FrameDialog dialog;
  // Noted by the script, because the dialog is gone when the recorded calls are compared.
  // Afterwards the pointer serves only for comparison.
  void* window = nullptr;
  Then([&](standin::Dialog& shown) {
    window = shown.window();
    EXPECT_EQ(shown.parent(), dialogs().app_window());
    shown.Press(kItemOk);
  });
  EXPECT_EQ(RunFrame(dialog), kItemOk);
  ASSERT_NE(window, nullptr);
  EXPECT_THAT(dialogs().sandbox_enables, ElementsAre(std::pair(window, false)));
  EXPECT_EQ(dialog.host_dialog(), nullptr);
}

TEST_F(DialogFrameTest, HelpShowsTheDialogsTextAndLeavesItOpen) {
  FrameDialog dialog;
  dialog.on_init = [](FrameDialog& self) {
    // The manager owns an item that is made while the dialog runs, and its object with it.
    auto* help = new CVelmZOLDialogHelpButtonItem(nullptr, &self);
    const std::u16string title = u"Help";
    EXPECT_NE(help->Create(self.host_dialog(), {velmora::kItemHelp, "button", title.c_str()}),
              nullptr);
    self.SetHelpText("Check in to publish your changes");
  };
  Then([&](standin::Dialog& shown) {
    shown.Press(velmora::kItemHelp);
    EXPECT_FALSE(shown.closed());
    // Text that begins with the bytes FE FF is read as big-endian UTF-16, so its zero bytes do not
    // end it. The literal is split before "e" because a hex escape takes in every hex digit that
    // follows: \x00e would become the single byte 0E.
    dialog.SetHelpText(
        "\xFE\xFF\x00W\x00\xE4\x00h\x00l\x00"
        "e\x00n\x00\x00");
    shown.Press(velmora::kItemHelp);
    // A null text is allowed, and help then shows an empty string.
    dialog.SetHelpText(nullptr);
    shown.Press(velmora::kItemHelp);
    shown.Press(kItemOk);
  });
  EXPECT_EQ(RunFrame(dialog), kItemOk);
  EXPECT_THAT(dialogs().help_shown, ElementsAre("Check in to publish your changes", "Wählen", ""));
}

TEST_F(DialogFrameTest, AHiddenDialogIsNotActivated) {
  FrameDialog dialog;
  dialog.on_init = [](FrameDialog& self) { self.Hide(); };
  Then([](standin::Dialog& shown) {
    EXPECT_FALSE(shown.visible());
    shown.Press(kItemCancel);
  });
  RunFrame(dialog);
  // The hiding comes first, and ActivateWindow is absent at the end. The placement still takes
  // place, so the window has its position although it is not shown.
  EXPECT_THAT(dialogs().window_calls,
              ElementsAre("DeactivateWindow", "PrepareWindowPlacement", "SetWindowFrame"));
}

TEST_F(DialogFrameTest, TheHostFindsTheDialogsIconsWhileItLives) {
  EXPECT_EQ(dialogs().icon_procedure, nullptr);
  {
    // The inner block ends the dialog's life before the last check, which expects its destructor
    // to have taken the icon procedure away.
    FrameDialog dialog;
    ASSERT_NE(dialogs().icon_procedure, nullptr);
    EXPECT_NE(dialogs().icon_procedure("cloud.png"), nullptr);
    EXPECT_EQ(dialogs().icon_procedure("no such icon.png"), nullptr);
  }
  EXPECT_EQ(dialogs().icon_procedure, nullptr);
}

TEST_F(DialogFrameTest, TheConstructorShowsTheBusyCursorAndThenTheArrow) {
  // Starting the host may already have set cursors, so only entries added after this point are
  // compared.
  const std::size_t before = host().cursor().history.size();
  const FrameDialog dialog;
  const std::vector<std::int32_t> set(host().cursor().history.begin() + before,
                                      host().cursor().history.end());
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set.front(), velmora::kCursorBusy);
  EXPECT_EQ(set.back(), velmora::kCursorArrow);
}

TEST_F(DialogFrameTest, TheTickStampIsTakenOnce) {
  FrameDialog dialog;
  EXPECT_FALSE(dialog.tick_stamp());
  const std::uint32_t first = dialog.GetTickStamp();
  // The dialog stores the tick count shifted right by four bits, that is divided by 16: 100 would
  // be kept as 6. The caller gets the full count.
  EXPECT_EQ(dialog.tick_stamp(), first >> 4);
  // The result is ignored; the call is made to show that a later one does not replace the stored
  // stamp.
  dialog.GetTickStamp();
  EXPECT_EQ(dialog.tick_stamp(), first >> 4);

  // The flag reports whether the stamp came from the host, which is so only while the host's timer
  // runs. No script is queued, so Run serves here just to catch errors.
  bool from_host = false;
  Run([&] { dialog.GetHostTickStamp(from_host); });
  EXPECT_FALSE(from_host);
  dialogs().timer_running = true;
  Run([&] { dialog.GetHostTickStamp(from_host); });
  EXPECT_TRUE(from_host);
}

}  // namespace
}  // namespace cirrolink
