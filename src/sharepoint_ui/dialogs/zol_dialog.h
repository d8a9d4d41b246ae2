// The frame of every dialog of the plug-in: an object bound to one dialog of the host's dialog
// manager, which the manager builds from a layout resource of the plug-in and calls back through
// plain procedures that find the object again as the dialog's user data.
//
//   MyDialog dialog;
//   if (RunModalDialog(dialog, kDialogStyleModal, ..., GetHostAppHandle(), "MyDialog", 10000) ==
//       velmora::kItemOk) ...

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/memory.h"
#include "host/tables.h"
#include "platform/platform.h"
#include "velmora/dialogs.h"
#include "velmora/documents.h"
#include "velmora/user_interface.h"

namespace cirrolink {

// The host's dialog manager, for code that runs inside a dialog: a host that shows one has it.
inline const velmora::UITCORETable& DialogManager() { return *host::UITCORE(); }

class IZOLDialog {
 public:
  virtual ~IZOLDialog() = default;
};

class BaseZOLDialog : public IZOLDialog {
 public:
  BaseZOLDialog() = default;
  BaseZOLDialog(const BaseZOLDialog&) = delete;
  BaseZOLDialog& operator=(const BaseZOLDialog&) = delete;
  // Destroys the host dialog too, unless the caller owns the object.
  ~BaseZOLDialog() override;

  virtual velmora::ErrorCode Init();
  virtual void Notify(velmora::HostNotifier notifier);
  virtual void Destroy() {}
  // Lets the user work in a dialog made in steps, and answers the item that closed it.
  virtual velmora::ItemId RunDialogLoop();

  // Null outside the modal run.
  velmora::HostDialog host_dialog() const { return dialog_; }

 private:
  friend struct DialogProcedures;
  friend velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                                        velmora::ModuleHandle context,
                                        velmora::ParentHandle modal_parent, const char* name,
                                        std::int32_t resource_id, std::int32_t options);
  friend velmora::ItemId CreateHostDialog(BaseZOLDialog& dialog, std::int32_t style,
                                          velmora::ModuleHandle context,
                                          velmora::ParentHandle modal_parent, const char* name,
                                          std::int32_t resource_id, std::int32_t options);

  velmora::HostDialog dialog_ = nullptr;
  // The caller keeps the object: the host's end of the dialog does not delete it.
  bool caller_owned_ = false;
  bool analytics_ = true;
  bool init_done_ = false;
};

class IZOLItem {
 public:
  virtual ~IZOLItem() = default;
};

// An item of a dialog with procedures of its own. It takes them off the item when it goes.
class BaseZOLItem : public IZOLItem {
 public:
  BaseZOLItem(velmora::HostDialogItem item, BaseZOLDialog* owner);
  BaseZOLItem(const BaseZOLItem&) = delete;
  BaseZOLItem& operator=(const BaseZOLItem&) = delete;
  ~BaseZOLItem() override;

  virtual velmora::ErrorCode Init() { return velmora::kNoError; }
  // The manager's own handling.
  virtual void Notify(velmora::HostNotifier notifier);
  // Adds a new item to a dialog that runs, with this object behind it; null when it cannot.
  virtual velmora::HostDialogItem Create(velmora::HostDialog dialog,
                                         const velmora::HostItemDescription& description);

 protected:
  velmora::HostDialogItem item_;
  BaseZOLDialog* owner_;

 private:
  friend struct DialogProcedures;
  void AttachProcedures();
};

class CVelmZOLDialog;

// OK closes the dialog only when the dialog agrees.
class CVelmZOLDialogOKButtonItem : public BaseZOLItem {
 public:
  CVelmZOLDialogOKButtonItem(velmora::HostDialogItem item, CVelmZOLDialog* dialog);
  void Notify(velmora::HostNotifier notifier) override;

 private:
  CVelmZOLDialog* dialog_;
};

// Help shows the dialog's help text, and the dialog stays as it is.
class CVelmZOLDialogHelpButtonItem : public BaseZOLItem {
 public:
  CVelmZOLDialogHelpButtonItem(velmora::HostDialogItem item, CVelmZOLDialog* dialog);
  void Notify(velmora::HostNotifier notifier) override;

 private:
  CVelmZOLDialog* dialog_;
};

// The manager's styles; every dialog here is modal.
inline constexpr std::int32_t kDialogStyleModal = 1;

// 2 for the styles 2, 3, 4, 5 and 7; 3, the modal class, for the others.
int DialogStyleClass(std::int32_t style);
inline constexpr int kModalStyleClass = 3;
// The window style bits of a dialog's host window.
std::uint32_t HostWindowStyle(std::int32_t style);

// The window that a modal dialog of the plug-in belongs to, as the host has it now.
velmora::ParentHandle GetHostAppHandle();

// The system's window that a dialog of that style is made over: for the modal class the parent's,
// or none where a sandboxed host reparents modal windows itself; for the others a document's
// window, else the application's.
velmora::NativeWindow DialogParentWindow(velmora::ParentHandle parent, std::int32_t style);

// In a sandboxed host, lets the window outside the sandbox take input again, or not.
void EnableSandboxWindow(velmora::NativeWindow window, bool enable);

// Where a window of that rectangle goes to stand over the middle of `parent`: never left of the
// screen, though it may stand above it.
platform::WindowRect CentredOver(const platform::WindowRect& parent,
                                 const platform::WindowRect& window);

class CVelmZOLDialog : public BaseZOLDialog {
 public:
  // Shows the busy cursor while it runs. Without a parent, the dialog belongs to the window that
  // the host names for modal dialogs.
  explicit CVelmZOLDialog(velmora::ParentHandle modal_parent = nullptr);
  ~CVelmZOLDialog() override;

  velmora::ErrorCode Init() override;
  void Notify(velmora::HostNotifier notifier) override;
  void Destroy() override;

  virtual void Show(bool show);
  virtual void Hide();
  virtual int GetStyleClass() const;
  // Called once the OK and Help items are wrapped.
  virtual void InitItems() = 0;
  // Whether OK may close the dialog: by default, when Validate agrees, after Apply.
  virtual bool OnOK();
  virtual bool Validate() { return false; }
  virtual void Apply() {}
  virtual void Cleanup() = 0;
  virtual void ShowHelp();
  // 8-bit, or UTF-16 after FE FF; null takes it away.
  virtual void SetHelpText(const char* text);
  // All zero leaves the placement to the host, or to the window that the dialog is made over.
  virtual velmora::DialogRect GetInitialBounds() { return {}; }
  virtual void OnBoundsChanged(const velmora::DialogRect& /*bounds*/) {}
  // The system's tick count; the first call also keeps it, in sixteenths, as the dialog's stamp.
  virtual std::uint32_t GetTickStamp();
  // The same, noting in `from_host` when the host's timer runs.
  virtual std::uint32_t GetHostTickStamp(bool& from_host);
  virtual std::uint32_t GetHostWindowStyle() const;
  virtual bool HandleOKButton() { return OnOK(); }

  velmora::ParentHandle modal_parent() const { return modal_parent_; }
  std::optional<std::uint32_t> tick_stamp() const { return tick_stamp_; }

 protected:
  // Null when the dialog has no such item.
  velmora::HostDialogItem Item(velmora::ItemId id) const;
  // Recomputes the layout after items were shown or hidden.
  void UpdateLayout() const;

 private:
  void MakeHostWindow();
  void PlaceWindow();
  void ReleaseHostWindow();

  std::optional<std::uint32_t> tick_stamp_;
  velmora::HostWindow host_window_ = nullptr;
  int style_class_ = 0;
  std::unique_ptr<CVelmZOLDialogOKButtonItem> ok_item_;
  std::unique_ptr<CVelmZOLDialogHelpButtonItem> help_item_;
  host::Memory<char> help_text_;
  velmora::ParentHandle modal_parent_;
  bool modal_attached_ = false;
  velmora::NativeWindow focus_window_;
  velmora::DialogIconProc previous_icons_ = nullptr;
};

// Runs the dialog modally over the window of `modal_parent`, and answers the item that closed it:
// kItemOk, kItemCancel, or kNoDialog when the dialog could not be made. The caller keeps the
// object.
velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                               velmora::ModuleHandle context, velmora::ParentHandle modal_parent,
                               const char* name, std::int32_t resource_id,
                               std::int32_t options = 0);
// The same in steps, as a sandboxed host makes its dialogs: RunModalDialog takes this way there.
velmora::ItemId CreateHostDialog(BaseZOLDialog& dialog, std::int32_t style,
                                 velmora::ModuleHandle context, velmora::ParentHandle modal_parent,
                                 const char* name, std::int32_t resource_id, std::int32_t options);

// Whether the dialogs report to analytics; asked of the host once per process.
bool IsDialogAnalyticsEnabled();

// A dialog item's text, "" for a null item; and its replacement, which clears it for "".
std::string ReadItemText(velmora::HostDialogItem item);
void SetItemTextUtf8(velmora::HostDialogItem item, std::string_view text);

// Between the plug-in's UTF-8 and the dialog manager's UTF-16, through the host's texts. May raise.
std::u16string ToDialogText(std::string_view utf8);
std::string FromDialogText(std::u16string_view utf16);

}  // namespace cirrolink
