// The editor of one property: the column's name and the one editor that its type calls for. On OK
// the edited value comes back as text, in the forms that the properties are stored in: "True" or
// "False", "YYYY-MM-DD HH:MM:00", several choices as ";#a;#b;#".

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "connectors/sharepoint/column_record.h"
#include "sharepoint_ui/dialogs/zol_dialog.h"

namespace cirrolink {

class SPEditMetadataDlg : public CVelmZOLDialog {
 public:
  // `properties` must outlive the dialog; it is only read.
  SPEditMetadataDlg(const SPPropertyMap& properties, std::string key);

  void InitItems() override;
  // Always closes the dialog.
  bool OnOK() override;
  void Cleanup() override {}

  const std::string& value() const { return value_; }

  // Text, number and currency, yes or no.
  void SetupTextEditor(velmora::ItemId item, const SharePointColumnRecord& record);
  void SetupNumberEditor(velmora::ItemId item);
  void SetupBooleanEditor(velmora::ItemId item);

  // Date and time.
  void SetupDateTimeEditor();
  void LoadDateTimeValue();
  void CheckDayOfMonth();
  static void OnDateFieldChanged(velmora::HostEvent event);
  void ComposeDateTimeValue();

  // One choice, or several.
  void SetupChoiceEditor();
  void SetupMultiChoiceEditor();

 private:
  // Null when the key is none of the map's.
  const SharePointColumnRecord* Record() const;
  void ShowItem(velmora::ItemId item, bool shown) const;
  std::string TextOf(velmora::ItemId item) const;
  // Of the month popup's current entry: 0 for January, or `none`.
  int MonthIndex(int none) const;
  void ReadChoiceValue(const SharePointColumnRecord& record);

  const SPPropertyMap& properties_;
  std::string key_;
  std::string value_;
  std::vector<std::uint32_t> choice_rows_;
  std::uint32_t choice_column_ = 0;
  std::array<std::string, 12> month_names_;
  // What the number item showed before the user could change it.
  std::string number_as_shown_;
};

// Runs the editor for the property of `key`; true when the user pressed OK, and then `value` is the
// edited value. Otherwise `value` stays as it was.
bool RunEditPropertyDialog(const SPPropertyMap& properties, const std::string& key,
                           std::string& value);

}  // namespace cirrolink
