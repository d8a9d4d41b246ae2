// The dialog in which the user gives a version comment before a check-in, and may keep the
// document checked out.

#pragma once

#include <string>

#include "sharepoint_ui/dialogs/zol_dialog.h"

namespace cirrolink {

class SharePointVersioningDlg : public CVelmZOLDialog {
 public:
  SharePointVersioningDlg() = default;

  void Notify(velmora::HostNotifier notifier) override;
  void InitItems() override;
  bool OnOK() override;
  void Cleanup() override {}

  void GetResult(std::string& comment, bool& keep_checked_out) const;

 private:
  std::string comment_;
  bool keep_checked_out_ = false;
};

// kItemOk, kItemCancel, or kNoDialog when it could not be shown. Both outputs are written; unless
// the answer is kItemOk the comment is empty and the flag false.
velmora::ItemId RunCheckInDialog(std::string& comment, bool& keep_checked_out);

}  // namespace cirrolink
