/*
 * Binds C++ dialog and item objects to the host's dialog manager, which knows only plain
 * procedures and a user data pointer. Each procedure finds its object through that pointer,
 * forwards to a virtual method and keeps errors from the manager. A run starts in RunModalDialog,
 * which has the manager build the dialog from a resource; the Init callback stores the handle and
 * installs the notify and destroy procedures that carry everything after it. CVelmZOLDialog adds a
 * host window, wrapped OK and Help items, placement and focus. The caller_owned_ flag decides
 * whether the host's end of the dialog deletes the object or only clears its handle.
 */
#include "sharepoint_ui/dialogs/zol_dialog.h"

#include <algorithm>
#include <vector>

#include "core/messages/icons.h"
#include "core/messages/log.h"
#include "core/text/host_strings.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

constexpr char kAnalyticsScope[] = "Dialog";
constexpr char kAppWindowClass[] = "OrmaluVelmora";
// Put on a dialog's window by the host: the window to centre it over.
constexpr char kCreationParentProperty[] = "WindowCreationParent";
// Put on a sandboxed dialog's window by the plug-in: what lets the windows outside take input
// again.
constexpr char kSandboxEnableProperty[] = "SandboxEnableCallback";
// Made by a sandboxed host that gives modal windows their parent itself.
constexpr char kModalReparentingAtom[] = "UseSandboxModalWndReparenting";

// The host makes its dialog context once, before the first dialog of a module.
void DialogHostPrepare() {
  const auto& ui = host::VelmViewUserInterface();
  // Several paths come through here (the modal run, the build in steps, Init and item creation),
  // so a context that is already there must not be set up again.
  if (ui.IsDialogContextReady()) return;
  ui.GetDialogContext();
  ui.InitDialogContext();
}

// Both answers must be yes before RunModalDialog builds a dialog in steps; EnableSandboxWindow
// asks only for the first.
bool IsSandboxedHost() {
  const auto& ui = host::VelmViewUserInterface();
  return ui.IsSandboxed() && ui.IsSandboxModalReparenting();
}

void ShowNormalCursor() {
  host::Attempt(
      [] { host::VelmView().SetCursor(host::VelmView().LoadCursor(velmora::kCursorArrow)); });
}

// The host calls it through the window property when the windows outside may take input again.
void SandboxEnableCallback() {
  host::Attempt([] { EnableSandboxWindow(nullptr, true); });
}

}  // namespace

// The manager's way back into the objects. None lets an error reach the manager.
struct DialogProcedures {
  static BaseZOLDialog* ObjectOf(velmora::HostDialog dialog) {
    // A cast from void* must name the type that was stored. RunModalDialog and CreateHostDialog
    // pass the address of a BaseZOLDialog reference, so a derived object arrives here already
    // converted to its base.
    return static_cast<BaseZOLDialog*>(DialogManager().GetDialogUserData(dialog));
  }

  static velmora::ErrorCode Init(velmora::HostDialog dialog) {
    return host::Protected(velmora::kErrorDialogParameter, [&] {
      BaseZOLDialog* object = ObjectOf(dialog);
      if (!object) return velmora::kErrorDialogParameter;
      // Stored before Init runs, because Init and its overrides reach the manager through dialog_.
      // On the direct modal path this is the only place that sets it.
      object->dialog_ = dialog;
      const velmora::ErrorCode result = object->Init();
      // Set whatever code Init returned, but not when it raised an error. Until then Notify below
      // uses the manager's default handling, so an override does not see a half-built object.
      object->init_done_ = true;
      return result;
    });
  }

  static void Notify(velmora::HostDialog dialog, velmora::HostNotifier notifier) {
    host::Attempt([&] {
      BaseZOLDialog* object = ObjectOf(dialog);
      if (!object) return;
      if (object->init_done_) {
        object->Notify(notifier);
      } else {
        DialogManager().DefaultDialogNotify(dialog, notifier);
      }
    });
  }

  static void Destroy(velmora::HostDialog dialog) {
    host::Attempt([&] {
      BaseZOLDialog* object = ObjectOf(dialog);
      if (!object) return;
      object->Destroy();
      // A caller's object outlives the dialog, so only its handle is cleared. This comes after the
      // virtual Destroy, which still needs the handle.
      if (object->caller_owned_) {
        object->dialog_ = nullptr;
      } else {
        delete object;  // NOLINT(cppcoreguidelines-owning-memory): the host's end of the object.
      }
    });
  }

  static void Analytics(const char* a, const char* b, const char* c) {
    host::Attempt([&] {
      // Building a std::string from a null pointer is undefined, so null counts as empty. With b
      // "x" and c null the last argument is "x " with the space kept.
      LogAnalyticsEvent(kAnalyticsScope, a ? a : "",
                        std::string(b ? b : "") + " " + std::string(c ? c : ""));
    });
  }

  static BaseZOLItem* ItemObjectOf(velmora::HostDialogItem item) {
    return static_cast<BaseZOLItem*>(DialogManager().GetItemUserData(item));
  }

  static velmora::ErrorCode ItemInit(velmora::HostDialogItem item) {
    return host::Protected(velmora::kErrorDialogParameter, [&] {
      BaseZOLItem* object = ItemObjectOf(item);
      if (!object) return velmora::kErrorDialogParameter;
      // Lets the item's own Init use item_ while CreateItem has not yet returned the handle to
      // Create.
      object->item_ = item;
      return object->Init();
    });
  }

  static void ItemNotify(velmora::HostDialogItem item, velmora::HostNotifier notifier) {
    host::Attempt([&] {
      if (BaseZOLItem* object = ItemObjectOf(item)) object->Notify(notifier);
    });
  }

  static void ItemDestroy(velmora::HostDialogItem item) {
    host::Attempt([&] {
      delete ItemObjectOf(item);  // NOLINT(cppcoreguidelines-owning-memory): as for dialogs.
    });
  }
};

int DialogStyleClass(std::int32_t style) {
  switch (style) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
      return 2;
    // Each style not listed above, kDialogStyleModal (1) among them, gives 3, the value of
    // kModalStyleClass. A new style therefore counts as modal until it gets a case.
    default:
      return 3;
  }
}

// The grouping differs from that of DialogStyleClass, so a change in one switch does not carry
// over to the other. Style 7 shares class 2 with 2 to 5 but has bits of its own, while 0 and 1 are
// both class 3 and get 0x8A000000 and 0x08000000.
std::uint32_t HostWindowStyle(std::int32_t style) {
  switch (style) {
    case 0:
    case 10:
    case 16:
    case 17:
    case 18:
      return 0x8A000000;
    case 2:
    case 3:
      return 0x5A000000;
    case 4:
    case 5:
      return 0xDA000000;
    case 7:
      return 0x1A000000;
    default:
      return 0x08000000;
  }
}

velmora::ParentHandle GetHostAppHandle() { return host::VelmView().GetModalParentHandle(); }

velmora::NativeWindow DialogParentWindow(velmora::ParentHandle parent, std::int32_t style) {
  if (DialogStyleClass(style) == kModalStyleClass) {
    if (IsSandboxedHost() && platform::AtomExists(kModalReparentingAtom)) return nullptr;
    return host::Win().GetNativeWindow(parent);
  }
  // A null parent, a parent that is no document window and a document that cannot be had all fall
  // through to the application's window.
  if (parent && host::VelmView().CheckDocWindow(parent)) {
    if (const velmora::HostDocWindow document = host::VelmView().GetDocWindow(parent)) {
      return host::VelmView().GetNativeWindow(document);
    }
  }
  return host::Win().GetAppNativeWindow();
}

void EnableSandboxWindow(velmora::NativeWindow window, bool enable) {
  if (!host::VelmViewUserInterface().IsSandboxed()) return;
  velmora::HostSandboxBroker* broker = host::VelmViewUserInterface().GetSandboxParentWindow();
  // The broker, its table and the entry may each be null, and then the call does nothing.
  if (broker && broker->operations && broker->operations->EnableWindow) {
    broker->operations->EnableWindow(broker, window, velmora::Bool16{enable});
  }
}

platform::WindowRect CentredOver(const platform::WindowRect& parent,
                                 const platform::WindowRect& window) {
  const std::int32_t width = window.right - window.left;
  const std::int32_t height = window.bottom - window.top;
  // Works from the far edges with integer halves. A parent from 100 to 500 across and a window 200
  // wide give 500 - 200 - 100 = 200. A parent from 0 to 100 and a window 300 wide give 100 - 50 -
  // 150 = -100, raised to 0; the right edge is then 300, so the width is kept.
  const std::int32_t left =
      std::max(parent.right - (parent.right - parent.left) / 2 - width / 2, std::int32_t{0});
  const std::int32_t top = parent.bottom - (parent.bottom - parent.top) / 2 - height / 2;
  return {left, top, left + width, top + height};
}

bool IsDialogAnalyticsEnabled() {
  // The static is filled on the first call, so a later change of the preferences goes unseen until
  // the process restarts. Both must be true; with neither set the defaults are true and false, and
  // the answer is false.
  static const bool enabled =
      host::ReadBoolPreference(host::kLockdownSection, "EnableZOLAnalytics", true) &&
      host::ReadBoolPreference("ZOL", "EnableZOLAnalytics", false);
  return enabled;
}

BaseZOLDialog::~BaseZOLDialog() {
  if (!dialog_ || caller_owned_) return;
  // The derived parts are already gone here, so user data and procedures come off before
  // DestroyDialog, or the manager could call back into a dying object. Attempt also matters
  // because an exception that leaves a destructor ends the process.
  host::Attempt([&] {
    DialogManager().SetDialogUserData(dialog_, nullptr);
    DialogManager().SetDialogNotifyProc(dialog_, nullptr);
    DialogManager().SetDialogDestroyProc(dialog_, nullptr);
    DialogManager().DestroyDialog(dialog_);
  });
}

velmora::ItemId BaseZOLDialog::RunDialogLoop() { return DialogManager().RunDialogLoop(dialog_); }

velmora::ErrorCode BaseZOLDialog::Init() {
  DialogHostPrepare();
  DialogManager().SetDialogNotifyProc(dialog_, &DialogProcedures::Notify);
  DialogManager().SetDialogDestroyProc(dialog_, &DialogProcedures::Destroy);
  if (analytics_ && IsDialogAnalyticsEnabled()) {
    DialogManager().SetDialogAnalyticsProc(dialog_, &DialogProcedures::Analytics);
  }
  return velmora::kNoError;
}

void BaseZOLDialog::Notify(velmora::HostNotifier notifier) {
  DialogManager().DefaultDialogNotify(dialog_, notifier);
}

BaseZOLItem::BaseZOLItem(velmora::HostDialogItem item, BaseZOLDialog* owner)
    : item_(item), owner_(owner) {
  // A null item is allowed for an object that gets its item later through Create. Otherwise the
  // user data goes in before the procedures, which look the object up through it.
  if (!item_) return;
  DialogManager().SetItemUserData(item_, this);
  AttachProcedures();
}

void BaseZOLItem::AttachProcedures() {
  DialogManager().SetItemNotifyProc(item_, &DialogProcedures::ItemNotify);
  DialogManager().SetItemDestroyProc(item_, &DialogProcedures::ItemDestroy);
}

velmora::HostDialogItem BaseZOLItem::Create(velmora::HostDialog dialog,
                                            const velmora::HostItemDescription& description) {
  DialogHostPrepare();
  // The manager gets this object as the item's user data, so ItemInit can find it. The other two
  // procedures follow only once the item exists.
  item_ = DialogManager().CreateItem(dialog, &description, &DialogProcedures::ItemInit, this, 0);
  if (item_) AttachProcedures();
  return item_;
}

BaseZOLItem::~BaseZOLItem() {
  if (!item_) return;
  // With the user data and the destroy procedure cleared first, DestroyItem cannot lead
  // ItemDestroy to delete this object a second time.
  host::Attempt([&] {
    DialogManager().SetItemUserData(item_, nullptr);
    DialogManager().SetItemNotifyProc(item_, nullptr);
    DialogManager().SetItemDestroyProc(item_, nullptr);
    DialogManager().DestroyItem(item_);
  });
}

void BaseZOLItem::Notify(velmora::HostNotifier notifier) {
  DialogManager().DefaultItemNotify(item_, notifier);
}

CVelmZOLDialogOKButtonItem::CVelmZOLDialogOKButtonItem(velmora::HostDialogItem item,
                                                       CVelmZOLDialog* dialog)
    : BaseZOLItem(item, dialog), dialog_(dialog) {}

void CVelmZOLDialogOKButtonItem::Notify(velmora::HostNotifier notifier) {
  // HandleOKButton runs OnOK, which calls Validate and then Apply. A refusal returns before the
  // manager's own handling. Validate answers false by default, so a dialog that overrides none of
  // these cannot be closed with OK. A missing dialog counts as a refusal too.
  if (DialogManager().IsNotifierType(notifier, velmora::kNotifierUserChanged) &&
      (!dialog_ || !dialog_->HandleOKButton())) {
    return;  // The dialog stays open.
  }
  BaseZOLItem::Notify(notifier);
}

CVelmZOLDialogHelpButtonItem::CVelmZOLDialogHelpButtonItem(velmora::HostDialogItem item,
                                                           CVelmZOLDialog* dialog)
    : BaseZOLItem(item, dialog), dialog_(dialog) {}

void CVelmZOLDialogHelpButtonItem::Notify(velmora::HostNotifier notifier) {
  // Unlike OK, the click is still passed on to the manager afterwards.
  if (dialog_ && DialogManager().IsNotifierType(notifier, velmora::kNotifierUserChanged)) {
    dialog_->ShowHelp();
  }
  BaseZOLItem::Notify(notifier);
}

CVelmZOLDialog::CVelmZOLDialog(velmora::ParentHandle modal_parent) {
  {
    // The inner block ends the busy cursor's life before ShowNormalCursor runs; otherwise its
    // destructor would come after the arrow was set.
    const host::BusyCursor busy;
    modal_parent_ = modal_parent ? modal_parent : GetHostAppHandle();
    // Taken before the dialog exists, since the dialog will take the focus; the destructor gives
    // it back to this window.
    focus_window_ = platform::FocusedWindow();
    if (!focus_window_) focus_window_ = platform::FindTopLevelWindow(kAppWindowClass);
  }
  ShowNormalCursor();
  // The host finds the icons of the plug-in's layouts by name.
  previous_icons_ = host::VelmViewUserInterface().SwapDialogCallback(&GetIconByName);
}

CVelmZOLDialog::~CVelmZOLDialog() {
  // style_class_ stays 0 until MakeHostWindow runs, so an object whose dialog never got that far
  // leaves the focus alone.
  if (style_class_ == kModalStyleClass) platform::SetFocusedWindow(focus_window_);
  // Restores what was installed when this object was made. Nested dialogs must therefore go in the
  // reverse order of their making, or a callback of an earlier dialog would come back too soon.
  host::Attempt([&] { host::VelmViewUserInterface().SwapDialogCallback(previous_icons_); });
}

velmora::ErrorCode CVelmZOLDialog::Init() {
  const velmora::ErrorCode result = BaseZOLDialog::Init();
  if (result == velmora::kNoError) {
    // A failure here is not fatal: the dialog goes on without a host window, which is why later
    // uses test host_window_.
    host::Attempt([&] { MakeHostWindow(); });
    if (const velmora::HostDialogItem ok = Item(velmora::kItemOk)) {
      ok_item_ = std::make_unique<CVelmZOLDialogOKButtonItem>(ok, this);
    }
    if (const velmora::HostDialogItem help = Item(velmora::kItemHelp)) {
      help_item_ = std::make_unique<CVelmZOLDialogHelpButtonItem>(help, this);
    }
    // Not wrapped in Attempt: an error raised here ends Init, and the procedure that called it
    // reports kErrorDialogParameter to the manager. Placement follows, so GetInitialBounds can
    // rely on what InitItems set up.
    InitItems();
    PlaceWindow();
    if (host_window_) host::VelmView().SetWindowFrame(host_window_);
    host::Attempt([&] {
      if (DialogManager().IsDialogVisible(host_dialog()) && host_window_) {
        host::VelmView().ActivateWindow(host_window_);
      }
    });
  }
  ShowNormalCursor();
  return result;
}

void CVelmZOLDialog::MakeHostWindow() {
  // Kept in a field because the destructor needs the class when the dialog handle may already be
  // null.
  style_class_ = GetStyleClass();
  host_window_ = host::VelmView().CreateDialogWindow(
      style_class_, GetHostWindowStyle(), 0, host::ExtensionId(),
      DialogManager().GetDialogWindow(host_dialog()));
  if (!host_window_) return;
  host::VelmViewUserInterface().ConfigureDialogWindow(host_window_, 0);
  if (style_class_ == kModalStyleClass) {
    host::VelmViewUserInterface().AttachModalWindow(host_window_, modal_parent_);
    // Set only after the attach went through, so ReleaseHostWindow does not detach what was never
    // attached.
    modal_attached_ = true;
  }
}

void CVelmZOLDialog::PlaceWindow() {
  const velmora::DialogRect bounds = GetInitialBounds();
  // There are three outcomes. A rectangle with area is used as given; one that is not all zero but
  // has no area, such as bottom 1 and the rest 0, asks for centring; all zero goes on to the code
  // below.
  if (bounds != velmora::DialogRect{}) {
    if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
      DialogManager().SetDialogBounds(host_dialog(), &bounds);
    } else {
      DialogManager().CenterDialog(host_dialog());
    }
    return;
  }

  const velmora::NativeWindow window = DialogManager().GetDialogWindow(host_dialog());
  if (void* parent = platform::WindowProperty(window, kCreationParentProperty)) {
    const std::optional<platform::WindowRect> over = platform::WindowBounds(parent);
    const std::optional<platform::WindowRect> own = platform::WindowBounds(window);
    // If either rectangle cannot be read, the window stays where it is and the property stays too;
    // it is cleared only after the move.
    if (over && own) {
      platform::MoveWindowTo(window, CentredOver(*over, *own));
      platform::SetWindowProperty(window, kCreationParentProperty, nullptr);
    }
  } else if (host_window_) {
    host::VelmView().PrepareWindowPlacement(host_window_);
  }
}

void CVelmZOLDialog::Notify(velmora::HostNotifier notifier) {
  // The manager handles the event first, so the bounds read below are those that its handling
  // left.
  BaseZOLDialog::Notify(notifier);
  if (DialogManager().IsNotifierType(notifier, velmora::kNotifierMovedByDrag) ||
      DialogManager().IsNotifierType(notifier, velmora::kNotifierBoundsChanged)) {
    velmora::DialogRect bounds;
    DialogManager().GetDialogBounds(host_dialog(), &bounds);
    OnBoundsChanged(bounds);
  }
}

void CVelmZOLDialog::Destroy() {
  // Cleanup comes first, while the host window and the wrapped items still exist. Resetting the
  // items then takes their procedures off.
  Cleanup();
  ReleaseHostWindow();
  ok_item_.reset();
  help_item_.reset();
}

void CVelmZOLDialog::Show(bool show) {
  if (!show) {
    Hide();
    return;
  }
  // Activation has its own Attempt, so a failure there does not keep the dialog from being shown;
  // Hide treats deactivation the same way.
  host::Attempt([&] {
    if (host_window_) host::VelmView().ActivateWindow(host_window_);
  });
  DialogManager().ShowDialog(host_dialog(), velmora::Bool16{1});
}

void CVelmZOLDialog::Hide() {
  host::Attempt([&] {
    if (host_window_) host::VelmView().DeactivateWindow(host_window_);
  });
  DialogManager().ShowDialog(host_dialog(), velmora::Bool16{0});
}

void CVelmZOLDialog::ShowHelp() { host::VelmView().ShowHelp(0, help_text_.get()); }

void CVelmZOLDialog::SetHelpText(const char* text) {
  help_text_.reset();
  if (text) help_text_ = HostStrDupUcsAware(text);
}

std::uint32_t CVelmZOLDialog::GetTickStamp() {
  const std::uint32_t now = platform::TickCount();
  // The test is for presence, not for a nonzero value, so a stamp of 0 is kept as well. A first
  // call at tick 1600 stores 100 and returns 1600; a call at 3200 returns 3200 and the stamp stays
  // 100.
  if (!tick_stamp_) tick_stamp_ = now >> 4;
  return now;
}

std::uint32_t CVelmZOLDialog::GetHostTickStamp(bool& from_host) {
  velmora::HostTimerProc timer = nullptr;
  std::uintptr_t word = 0;
  host::VelmView().QueryTimerProc(&timer, &word);
  // The flag is only ever raised here, so the caller must start it at false.
  if (timer && timer(word)) from_host = true;
  return GetTickStamp();
}

std::uint32_t CVelmZOLDialog::GetHostWindowStyle() const {
  return HostWindowStyle(DialogManager().GetDialogStyle(host_dialog()));
}

void CVelmZOLDialog::ReleaseHostWindow() {
  host::Attempt([&] {
    // The window is detached from its parent before it is destroyed. Both fields are cleared, so a
    // second call finds nothing to do.
    if (modal_attached_) host::VelmViewUserInterface().DetachModalWindow(modal_parent_);
    modal_attached_ = false;
    if (host_window_) host::VelmView().DestroyWindow(host_window_);
    host_window_ = nullptr;
  });
}

int CVelmZOLDialog::GetStyleClass() const {
  return DialogStyleClass(DialogManager().GetDialogStyle(host_dialog()));
}

bool CVelmZOLDialog::OnOK() {
  if (!Validate()) return false;
  Apply();
  return true;
}

velmora::HostDialogItem CVelmZOLDialog::Item(velmora::ItemId id) const {
  // The handle is null before Init and again after a caller's dialog was destroyed; asking for an
  // item then gives null.
  return host_dialog() ? DialogManager().GetDialogItem(host_dialog(), id) : nullptr;
}

void CVelmZOLDialog::UpdateLayout() const {
  DialogManager().UpdateLayout(DialogManager().GetDialogLayoutObject(host_dialog()));
}

velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                               velmora::ModuleHandle context, velmora::ParentHandle modal_parent,
                               const char* name, std::int32_t resource_id, std::int32_t options) {
  // Checked before anything else because DialogManager dereferences this pointer without a test.
  if (!host::UITCORE()) return velmora::kNoDialog;
  const char* dialog_name = name ? name : "";
  return host::Protected(velmora::kNoDialog, [&] {
    DialogHostPrepare();
    // Must be set before the dialog is made: the destroy procedure would otherwise delete an
    // object that the caller still holds, often on its stack.
    dialog.caller_owned_ = true;
    if (IsSandboxedHost()) {
      return CreateHostDialog(dialog, style, context, modal_parent, dialog_name, resource_id,
                              options);
    }
    // The fixed 0 takes DialogParentWindow down its modal branch, and as IsSandboxedHost was false
    // just above, the result is the native window of modal_parent.
    return DialogManager().RunModalDialogFromResource(context, dialog_name, resource_id, options,
                                                      &DialogProcedures::Init, &dialog, style,
                                                      DialogParentWindow(modal_parent, 0), nullptr);
  });
}

// A sandboxed host makes the dialog in steps, and the windows outside the sandbox wait for it.
velmora::ItemId CreateHostDialog(BaseZOLDialog& dialog, std::int32_t style,
                                 velmora::ModuleHandle context, velmora::ParentHandle modal_parent,
                                 const char* name, std::int32_t resource_id, std::int32_t options) {
  DialogHostPrepare();
  dialog.dialog_ = DialogManager().CreateDialogFromResource(
      context, name, resource_id, options, &DialogProcedures::Init, &dialog, style,
      DialogParentWindow(modal_parent, options));
  if (!dialog.dialog_) return velmora::kNoDialog;
  const velmora::NativeWindow window = DialogManager().GetDialogWindow(dialog.dialog_);
  // The windows outside are shut off before the loop starts. The property set next gives the host
  // the function that turns them on again.
  EnableSandboxWindow(window, false);
  platform::SetWindowProperty(window, kSandboxEnableProperty,
                              reinterpret_cast<void*>(&SandboxEnableCallback));
  // Kept in a local because DestroyDialog runs the destroy procedure, which clears dialog_ and
  // lets the object clean up.
  const velmora::ItemId closed_by = dialog.RunDialogLoop();
  DialogManager().DestroyDialog(dialog.dialog_);
  return closed_by;
}

std::u16string ToDialogText(std::string_view utf8) { return host::MakeText(utf8).ToUtf16(); }

std::string FromDialogText(std::u16string_view utf16) {
  const host::Text text = host::MakeText();
  text.Assign(utf16);
  return text.ToUtf8();
}

std::string ReadItemText(velmora::HostDialogItem item) {
  if (!item) return {};
  const std::int32_t length = DialogManager().GetItemTextLength(item);
  if (length <= 0) return {};
  // For a length of 5 this makes 7 zeroed units, and 7 is the size passed on. The zeros leave room
  // for a terminator, which FromDialogText needs: it gets a bare pointer and reads up to the first
  // zero.
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 2);
  DialogManager().GetItemText(item, buffer.data(), length + 2);
  return FromDialogText(buffer.data());
}

void SetItemTextUtf8(velmora::HostDialogItem item, std::string_view text) {
  if (!item) return;
  // The temporary string lives until the end of the full statement, so the pointer stays valid
  // throughout the call.
  DialogManager().SetItemText(item, ToDialogText(text).c_str());
}

}  // namespace cirrolink
