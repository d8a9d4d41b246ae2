// The frame of every dialog of the plug-in: an object bound to one dialog of the host's dialog
// manager, which the manager builds from a layout resource of the plug-in and calls back through
// plain procedures that find the object again as the dialog's user data.
//
//   MyDialog dialog;
//   if (RunModalDialog(dialog, kDialogStyleModal, ..., "MyDialog", 10000) == velmora::kItemOk) ...

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "velmora/dialogs.h"
#include "velmora/documents.h"

namespace cirrolink {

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

  // Null outside the modal run.
  velmora::HostDialog host_dialog() const { return dialog_; }

 private:
  friend struct DialogProcedures;
  friend velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                                        velmora::ModuleHandle context, void* modal_parent,
                                        const char* name, std::int32_t resource_id,
                                        std::int32_t options);

  velmora::HostDialog dialog_ = nullptr;
  // The caller keeps the object: the host's end of the dialog does not delete it.
  bool caller_owned_ = false;
  bool analytics_ = true;
  bool init_done_ = false;
};

// An item of a dialog with procedures of its own. It takes them off the item when it goes.
class BaseZOLItem {
 public:
  BaseZOLItem(velmora::HostDialogItem item, BaseZOLDialog* owner);
  BaseZOLItem(const BaseZOLItem&) = delete;
  BaseZOLItem& operator=(const BaseZOLItem&) = delete;
  virtual ~BaseZOLItem();

  virtual velmora::ErrorCode Init() { return velmora::kNoError; }
  // The manager's own handling.
  virtual void Notify(velmora::HostNotifier notifier);

 protected:
  velmora::HostDialogItem item_;
  BaseZOLDialog* owner_;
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

// The manager's styles; every dialog here is modal.
inline constexpr std::int32_t kDialogStyleModal = 1;

// 2 for the styles 2, 3, 4, 5 and 7; 3, the modal class, for the others.
int DialogStyleClass(std::int32_t style);
// The window style bits of a dialog's host window.
std::uint32_t HostWindowStyle(std::int32_t style);

class CVelmZOLDialog : public BaseZOLDialog {
 public:
  // Shows the busy cursor while it runs. The parent is a window of the host, or null.
  explicit CVelmZOLDialog(void* modal_parent = nullptr);
  ~CVelmZOLDialog() override;

  velmora::ErrorCode Init() override;
  void Notify(velmora::HostNotifier notifier) override;
  void Destroy() override;

  virtual int GetStyleClass() const;
  // Called once the OK item is wrapped.
  virtual void InitItems() = 0;
  // Whether OK may close the dialog: by default, when Validate agrees, after Apply.
  virtual bool OnOK();
  virtual bool Validate() { return false; }
  virtual void Apply() {}
  virtual void Cleanup() = 0;
  // All zero leaves the placement to the host.
  virtual velmora::DialogRect GetInitialBounds() { return {}; }
  virtual void OnBoundsChanged(const velmora::DialogRect& /*bounds*/) {}
  virtual bool HandleOKButton() { return OnOK(); }

 protected:
  // Null when the dialog has no such item.
  velmora::HostDialogItem Item(velmora::ItemId id) const;
  // Recomputes the layout after items were shown or hidden.
  void UpdateLayout() const;

 private:
  void ReleaseHostWindow();

  void* modal_parent_;
  velmora::HostWindow host_window_ = nullptr;
  bool modal_attached_ = false;
  void* focus_window_;
  int style_class_ = 0;
  std::unique_ptr<CVelmZOLDialogOKButtonItem> ok_item_;
};

// Runs the dialog modally and answers the item that closed it: kItemOk, kItemCancel, or kNoDialog
// when the dialog could not be made. The caller keeps the object.
velmora::ItemId RunModalDialog(BaseZOLDialog& dialog, std::int32_t style,
                               velmora::ModuleHandle context, void* modal_parent, const char* name,
                               std::int32_t resource_id, std::int32_t options = 0);

// Whether the dialogs report to analytics; asked of the host once per process.
bool IsDialogAnalyticsEnabled();

// A dialog item's text, "" for a null item; and its replacement, which clears it for "".
std::string ReadItemText(velmora::HostDialogItem item);
void SetItemTextUtf8(velmora::HostDialogItem item, std::string_view text);

// Between the plug-in's UTF-8 and the dialog manager's UTF-16, through the host's texts. May raise.
std::u16string ToDialogText(std::string_view utf8);
std::string FromDialogText(std::u16string_view utf16);

}  // namespace cirrolink
