#include "sharepoint_ui/dialogs/check_in_dialog.h"

#include "core/messages/resource_module.h"
#include "host/tables.h"
#include "sharepoint_ui/dialogs/layouts.h"

namespace cirrolink {
namespace {

constexpr velmora::ItemId kCommentItem = velmora::MakeItemId("edtc");
constexpr velmora::ItemId kKeepCheckedOutItem = velmora::MakeItemId("chk1");

}  // namespace

void SharePointVersioningDlg::Notify(velmora::HostNotifier notifier) {
  CVelmZOLDialog::Notify(notifier);
  UpdateLayout();
  DialogManager().ProcessNotifierTarget(DialogManager().GetNotifierTarget(notifier));
}

void SharePointVersioningDlg::InitItems() { UpdateLayout(); }

bool SharePointVersioningDlg::OnOK() {
  comment_ = ReadItemText(Item(kCommentItem));
  const velmora::HostDialogItem keep = Item(kKeepCheckedOutItem);
  keep_checked_out_ =
      keep && DialogManager().IsItemEnabled(keep) && DialogManager().GetItemBooleanValue(keep);
  return true;
}

void SharePointVersioningDlg::GetResult(std::string& comment, bool& keep_checked_out) const {
  comment = comment_;
  keep_checked_out = keep_checked_out_;
}

velmora::ItemId RunCheckInDialog(std::string& comment, bool& keep_checked_out) {
  comment.clear();
  keep_checked_out = false;

  SharePointVersioningDlg dialog;
  velmora::ItemId closed_by;
  {
    const StZOLResourceContext resources;
    closed_by = RunModalDialog(dialog, kDialogStyleModal, CurrentResourceContext(),
                               GetHostAppHandle(), "SharePointVersioningDlg", kCheckInLayout);
  }
  if (closed_by == velmora::kItemOk) dialog.GetResult(comment, keep_checked_out);
  return closed_by;
}

}  // namespace cirrolink
