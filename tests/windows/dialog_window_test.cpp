// The dialogs' windows as Windows has them: the stand-in host makes real, hidden windows here.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "sharepoint_ui/dialogs/check_in_dialog.h"
#include "standin/host/os.h"
#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

HWND Handle(void* window) { return static_cast<HWND>(window); }

// Holds edges in screen coordinates, as RECT does, not an origin and a size: a window at 360,280
// that is 400 by 300 ends at 760,580.
struct Bounds {
  long left, top, right, bottom;
  bool operator==(const Bounds&) const = default;
};

// GoogleTest finds this by argument lookup and prints both rectangles with it when a comparison
// fails.
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << b.left << "," << b.top << "," << b.right << "," << b.bottom;
}

// As the stand-in makes a dialog's window, before the module moves it.
constexpr Bounds kAsMade = {
    standin::os::kDialogWindowBox.left, standin::os::kDialogWindowBox.top,
    standin::os::kDialogWindowBox.left + standin::os::kDialogWindowBox.width,
    standin::os::kDialogWindowBox.top + standin::os::kDialogWindowBox.height};

// A window of the test's own, gone with it.
struct OwnWindow {
  // WS_POPUP keeps the position in screen coordinates, so negative ones lie left of or above the
  // primary screen. Without WS_VISIBLE the window stays hidden. If creation fails, the handle is
  // null.
  OwnWindow(int left, int top, int width, int height)
      : handle(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, left, top, width, height, nullptr,
                               nullptr, nullptr, nullptr)) {}
  ~OwnWindow() { DestroyWindow(handle); }
  // A copy would destroy the same window a second time.
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;
  HWND handle;
};

// Where the test puts the reparenting atom, if anywhere.
enum class Table { kNone, kProcess, kGlobal };
// An atom of the test's own, gone with it.
struct OwnAtom {
  // The process's atom table and the global one are separate, so the choice made here also decides
  // which call takes the atom out again. With kNone, `atom` stays 0 and neither table is touched.
  explicit OwnAtom(Table table) : table(table) {
    if (table == Table::kProcess) atom = AddAtomW(kName);
    if (table == Table::kGlobal) atom = GlobalAddAtomW(kName);
  }
  ~OwnAtom() {
    if (table == Table::kProcess) DeleteAtom(atom);
    if (table == Table::kGlobal) GlobalDeleteAtom(atom);
  }
  OwnAtom(const OwnAtom&) = delete;
  OwnAtom& operator=(const OwnAtom&) = delete;
  static constexpr wchar_t kName[] = L"UseSandboxModalWndReparenting";
  Table table;
  ATOM atom = 0;
};

// If GetWindowRect fails, the answer is four zeros, since the rectangle starts out cleared.
Bounds BoundsOf(void* window) {
  RECT rect{};
  GetWindowRect(Handle(window), &rect);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

class DialogWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A fatal failure in SetUp keeps the test's body from running, so a system without real
    // windows gives this one message.
    ASSERT_TRUE(IsWindow(Handle(dialogs().app_window())))
        << "this Wine makes no windows: it needs its null graphics driver";
  }

  standin::Dialogs& dialogs() { return host().dialogs(); }

  // The script for the dialog has to be queued with Then beforehand. Starting from kNoDialog keeps
  // a dialog that never ran from passing for one closed with OK.
  velmora::ItemId CheckIn() {
    std::string comment;
    bool keep = false;
    velmora::ItemId closed_by = velmora::kNoDialog;
    Run([&] { closed_by = RunCheckInDialog(comment, keep); });
    return closed_by;
  }

  // The flag belongs to the new host, so it is set after the replacement, and before Start so that
  // the module starts in a host already sandboxed.
  void ASandboxedHost() {
    ReplaceHost();
    dialogs().sandboxed = true;
    Start();
  }
};

// The document's window has its centre at 560,430; half of 400 by 300 taken off gives 360,280. The
// second window's centre is -500,-500, which would give -700,-650: the left edge is raised to 0
// while the top stays at -650.
TEST_F(DialogWindowTest, ADialogOpensCentredOverTheWindowThatItWasMadeFor) {
  const OwnWindow high_left(-900, -700, 800, 400);
  ASSERT_NE(high_left.handle, nullptr);
  struct Case {
    void* parent;
    Bounds expected;
  };
  // The dialog's window is 400 by 300; the document's stands at 60,80 and is 1000 by 700.
  for (const Case& c : {Case{dialogs().document_window(), {360, 280, 760, 580}},
                        // Never off the left of the screen, though it may stand above it.
                        Case{high_left.handle, {0, -650, 400, -350}}}) {
    dialogs().creation_parent = c.parent;
    // Drops the calls of the round before, so that the check below judges this dialog alone.
    dialogs().window_calls.clear();
    Then([&](standin::Dialog& shown) {
      EXPECT_EQ(BoundsOf(shown.window()), c.expected);
      // The property that names the parent must be gone by the time the dialog is shown.
      EXPECT_EQ(GetPropW(Handle(shown.window()), L"WindowCreationParent"), nullptr);
      shown.Press(velmora::kItemOk);
    });
    EXPECT_EQ(CheckIn(), velmora::kItemOk);
    EXPECT_THAT(dialogs().window_calls, testing::Not(testing::Contains("PrepareWindowPlacement")));
  }
}

TEST_F(DialogWindowTest, AParentThatIsNoWindowMovesNothing) {
  HWND gone = nullptr;
  {
    // The inner scope destroys the window at its end, which leaves `gone` a handle that is not
    // null and yet names no window.
    const OwnWindow made(0, 0, 10, 10);
    gone = made.handle;
  }
  dialogs().creation_parent = gone;
  Then([&](standin::Dialog& shown) {
    EXPECT_EQ(BoundsOf(shown.window()), kAsMade);
    shown.Press(velmora::kItemOk);
  });
  EXPECT_EQ(CheckIn(), velmora::kItemOk);
}

TEST_F(DialogWindowTest, WithoutAParentToCentreOverTheHostPlacesTheDialog) {
  Then([&](standin::Dialog& shown) {
    EXPECT_EQ(BoundsOf(shown.window()), kAsMade);
    shown.Press(velmora::kItemOk);
  });
  EXPECT_EQ(CheckIn(), velmora::kItemOk);
  EXPECT_THAT(dialogs().window_calls, testing::Contains("PrepareWindowPlacement"));
}

// The callback is fetched while the dialog's window exists but called after the dialog has closed,
// so it must work without that window.
TEST_F(DialogWindowTest, InASandboxTheDialogLeavesAWayToEnableTheWindowsOutside) {
  ASandboxedHost();
  void* window = nullptr;
  void (*enable)() = nullptr;
  Then([&](standin::Dialog& shown) {
    window = shown.window();
    enable = reinterpret_cast<void (*)()>(GetPropW(Handle(window), L"SandboxEnableCallback"));
    shown.Press(velmora::kItemOk);
  });
  EXPECT_EQ(CheckIn(), velmora::kItemOk);
  ASSERT_NE(enable, nullptr);
  enable();
  // The second pair spells out its types because a bare nullptr would be deduced as nullptr_t and
  // not as void*.
  EXPECT_THAT(
      dialogs().sandbox_enables,
      testing::ElementsAre(std::pair(window, false), std::pair<void*, bool>(nullptr, true)));
}

// An atom in either table is enough, but only in a sandbox: the last case has the atom and still
// keeps the application's window as parent.
TEST_F(DialogWindowTest, ASandboxThatReparentsModalWindowsItselfGetsNoParent) {
  struct Case {
    bool sandboxed;
    Table table;
    bool parentless;
  };
  for (const Case& c : {Case{true, Table::kNone, false}, Case{true, Table::kGlobal, true},
                        Case{true, Table::kProcess, true}, Case{false, Table::kGlobal, false}}) {
    ReplaceHost();
    dialogs().sandboxed = c.sandboxed;
    Start();
    // Added after Start, so a module that looked for the atom only while starting would miss it.
    // It goes at the end of each round, leaving the next case a clean table.
    const OwnAtom atom(c.table);
    Then([](standin::Dialog& shown) { shown.Press(velmora::kItemOk); });
    EXPECT_EQ(CheckIn(), velmora::kItemOk);
    EXPECT_EQ(dialogs().runs.back().parent, c.parentless ? nullptr : dialogs().app_window())
        << "sandboxed " << c.sandboxed << ", atom table " << static_cast<int>(c.table);
  }
}

TEST_F(DialogWindowTest, TheFocusGoesBackWhereItWasOrToTheApplication) {
  // The null round starts with no window focused; the focus must then end on the application's
  // window.
  for (void* focused : {dialogs().document_window(), static_cast<void*>(nullptr)}) {
    SetFocus(Handle(focused));
    ASSERT_EQ(GetFocus(), Handle(focused));
    Then([](standin::Dialog& shown) {
      // Takes the focus away from where it was, so that there is something to give back.
      SetFocus(Handle(shown.window()));
      shown.Press(velmora::kItemOk);
    });
    EXPECT_EQ(CheckIn(), velmora::kItemOk);
    EXPECT_EQ(GetFocus(), Handle(focused ? focused : dialogs().app_window()));
  }
}

}  // namespace
}  // namespace cirrolink
