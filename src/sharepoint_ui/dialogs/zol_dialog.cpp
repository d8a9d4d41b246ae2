#include "sharepoint_ui/dialogs/zol_dialog.h"

#include <vector>

#include "core/messages/log.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

constexpr char kAnalyticsScope[] = "Dialog";
constexpr char kAppWindowClass[] = "OrmaluVelmora";

const velmora::UITCORETable& Manager() { return *host::UITCORE(); }

// The host makes its dialog context once, before the first dialog of a module.
void DialogHostPrepare() {
  const auto& ui = host::VelmViewUserInterface();
  if (ui.IsDialogContextReady()) return;
  ui.GetDialogContext();
  ui.InitDialogContext();
}

bool IsSandboxedHost() {
  const auto& ui = host::VelmViewUserInterface();
  return ui.IsSandboxed() && ui.IsSandboxModalReparenting();
}

}  // namespace

// The manager's way back into the objects. None lets an error reach the manager.
struct DialogProcedures {
  static BaseZOLDialog* ObjectOf(velmora::HostDialog dialog) {
    return static_cast<BaseZOLDialog*>(Manager().GetDialogUserData(dialog));
  }

  static velmora::ErrorCode Init(velmora::HostDialog dialog) {
    return host::Protected(velmora::kErrorDialogParameter, [&] {
      BaseZOLDialog* object = ObjectOf(dialog);
      if (!object) return velmora::kErrorDialogParameter;
      object->dialog_ = dialog;
      const velmora::ErrorCode result = object->Init();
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
        Manager().DefaultDialogNotify(dialog, notifier);
      }
    });
  }

  static void Destroy(velmora::HostDialog dialog) {
    host::Attempt([&] {
      BaseZOLDialog* object = ObjectOf(dialog);
      if (!object) return;
      object->Destroy();
      if (object->caller_owned_) {
        object->dialog_ = nullptr;
      } else {
        delete object;  // NOLINT(cppcoreguidelines-owning-memory): the host's end of the object.
      }
    });
  }

  static void Analytics(const char* a, const char* b, const char* c) {
    host::Attempt([&] {
      LogAnalyticsEvent(kAnalyticsScope, a ? a : "",
                        std::string(b ? b : "") + " " + std::string(c ? c : ""));
    });
  }

  static BaseZOLItem* ItemObjectOf(velmora::HostDialogItem item) {
    return static_cast<BaseZOLItem*>(Manager().GetItemUserData(item));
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
    default:
      return 3;
  }
}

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

bool IsDialogAnalyticsEnabled() {
  static const bool enabled =
      host::ReadBoolPreference(host::kLockdownSection, "EnableZOLAnalytics", true) &&
      host::ReadBoolPreference("ZOL", "EnableZOLAnalytics", false);
  return enabled;
}

BaseZOLDialog::~BaseZOLDialog() {
  if (!dialog_ || caller_owned_) return;
  host::Attempt([&] {
    Manager().SetDialogUserData(dialog_, nullptr);
    Manager().SetDialogNotifyProc(dialog_, nullptr);
    Manager().SetDialogDestroyProc(dialog_, nullptr);
  });
}

velmora::ErrorCode BaseZOLDialog::Init() {
  DialogHostPrepare();
  Manager().SetDialogNotifyProc(dialog_, &DialogProcedures::Notify);
  Manager().SetDialogDestroyProc(dialog_, &DialogProcedures::Destroy);
  if (analytics_ && IsDialogAnalyticsEnabled()) {
    Manager().SetDialogAnalyticsProc(dialog_, &DialogProcedures::Analytics);
  }
  return velmora::kNoError;
}

void BaseZOLDialog::Notify(velmora::HostNotifier notifier) {
  Manager().DefaultDialogNotify(dialog_, notifier);
}

BaseZOLItem::BaseZOLItem(velmora::HostDialogItem item, BaseZOLDialog* owner)
    : item_(item), owner_(owner) {
  if (!item_) return;
  Manager().SetItemUserData(item_, this);
  Manager().SetItemNotifyProc(item_, &DialogProcedures::ItemNotify);
  Manager().SetItemDestroyProc(item_, &DialogProcedures::ItemDestroy);
}

BaseZOLItem::~BaseZOLItem() {
  if (!item_) return;
  host::Attempt([&] {
    Manager().SetItemUserData(item_, nullptr);
    Manager().SetItemNotifyProc(item_, nullptr);
    Manager().SetItemDestroyProc(item_, nullptr);
    Manager().DestroyItem(item_);
  });
}

void BaseZOLItem::Notify(velmora::HostNotifier notifier) {
  Manager().DefaultItemNotify(item_, notifier);
}

CVelmZOLDialogOKButtonItem::CVelmZOLDialogOKButtonItem(velmora::HostDialogItem item,
                                                       CVelmZOLDialog* dialog)
    : BaseZOLItem(item, dialog), dialog_(dialog) {}

void CVelmZOLDialogOKButtonItem::Notify(velmora::HostNotifier notifier) {
  if (Manager().IsNotifierType(notifier, velmora::kNotifierUserChanged) &&
      (!dialog_ || !dialog_->HandleOKButton())) {
    return;  // The dialog stays open.
  }
  BaseZOLItem::Notify(notifier);
}

CVelmZOLDialog::CVelmZOLDialog(void* modal_parent) : modal_parent_(modal_parent) {
  const host::BusyCursor busy;
  focus_window_ = platform::FocusedWindow();
  if (!focus_window_) focus_window_ = platform::FindTopLevelWindow(kAppWindowClass);
}

CVelmZOLDialog::~CVelmZOLDialog() {
  if (style_class_ == 3) platform::SetFocusedWindow(focus_window_);
}

velmora::ErrorCode CVelmZOLDialog::Init() {
  const velmora::ErrorCode result = BaseZOLDialog::Init();
  if (result != velmora::kNoError) return result;

  style_class_ = GetStyleClass();
  host_window_ = host::VelmView().CreateDialogWindow(
      style_class_, HostWindowStyle(Manager().GetDialogStyle(host_dialog())), 0,
      host::ExtensionId(), Manager().GetDialogWindow(host_dialog()));
  if (host_window_) {
    host::VelmViewUserInterface().ConfigureDialogWindow(host_window_, 0);
    if (style_class_ == 3) {
      host::VelmViewUserInterface().AttachModalWindow(host_window_, modal_parent_);
      modal_attached_ = true;
    }
  }
  if (const velmora::HostDialogItem ok = Item(velmora::kItemOk)) {
    ok_item_ = std::make_unique<CVelmZOLDialogOKButtonItem>(ok, this);
  }
  InitItems();

  const velmora::DialogRect bounds = GetInitialBounds();
  const bool unset = bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0;
  if (!unset) {
    if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
      Manager().SetDialogBounds(host_dialog(), &bounds);
    } else {
      Manager().CenterDialog(host_dialog());
    }
  }
  return result;
}

void CVelmZOLDialog::Notify(velmora::HostNotifier notifier) {
  BaseZOLDialog::Notify(notifier);
  if (Manager().IsNotifierType(notifier, velmora::kNotifierMovedByDrag) ||
      Manager().IsNotifierType(notifier, velmora::kNotifierBoundsChanged)) {
    velmora::DialogRect bounds;
    Manager().GetDialogBounds(host_dialog(), &bounds);
    OnBoundsChanged(bounds);
  }
}

void CVelmZOLDialog::Destroy() {
  Cleanup();
  ReleaseHostWindow();
  ok_item_.reset();
}

void CVelmZOLDialog::ReleaseHostWindow() {
  host::Attempt([&] {
    if (modal_attached_) host::VelmViewUserInterface().DetachModalWindow(modal_parent_);
    modal_attached_ = false;
    if (host_window_) host::VelmView().DestroyWindow(host_window_);
    host_window_ = nullptr;
  });
}

int CVelmZOLDialog::GetStyleClass() const {
  return DialogStyleClass(Manager().GetDialogStyle(host_dialog()));
}

bool CVelmZOLDialog::OnOK() {
  if (!Validate()) return false;
  Apply();
  return true;
}

velmora::HostDialogItem CVelmZOLDialog::Item(velmora::ItemId id) const {
  return host_dialog() ? Manager().GetDialogItem(host_dialog(), id) : nullptr;
}

void CVelmZOLDialog::UpdateLayout() const {
  Manager().UpdateLayout(Manager().GetDialogLayoutObject(host_dialog()));
}

velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                               velmora::ModuleHandle context, void* modal_parent, const char* name,
                               std::int32_t resource_id, std::int32_t options) {
  if (!host::UITCORE()) return velmora::kNoDialog;
  dialog.caller_owned_ = true;
  return host::Protected(velmora::kNoDialog, [&] {
    DialogHostPrepare();
    if (!IsSandboxedHost()) {
      return Manager().RunModalDialogFromResource(context, name ? name : "", resource_id, options,
                                                  &DialogProcedures::Init, &dialog, style,
                                                  modal_parent, nullptr);
    }
    // In a sandbox the host reparents the dialog itself, so it gets no parent of ours.
    const velmora::HostDialog made =
        Manager().CreateDialogFromResource(context, name ? name : "", resource_id, options,
                                           &DialogProcedures::Init, &dialog, style, nullptr);
    if (!made) return velmora::kNoDialog;
    const velmora::ItemId closed_by = Manager().RunDialogLoop(made);
    Manager().DestroyDialog(made);
    return closed_by;
  });
}

std::u16string ToDialogText(std::string_view utf8) { return host::MakeText(utf8).ToUtf16(); }

std::string FromDialogText(std::u16string_view utf16) {
  const host::Text text = host::MakeText();
  text.Assign(utf16);
  return text.ToUtf8();
}

std::string ReadItemText(velmora::HostDialogItem item) {
  if (!item) return {};
  const std::int32_t length = Manager().GetItemTextLength(item);
  if (length <= 0) return {};
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 2);
  Manager().GetItemText(item, buffer.data(), length + 2);
  return FromDialogText(buffer.data());
}

void SetItemTextUtf8(velmora::HostDialogItem item, std::string_view text) {
  if (!item) return;
  Manager().SetItemText(item, ToDialogText(text).c_str());
}

}  // namespace cirrolink
