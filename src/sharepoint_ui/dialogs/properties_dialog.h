// The list of a SharePoint document's properties: one row per column of its library, with the
// column's name and its value as a reader expects it. A double-click edits a row.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "connectors/sharepoint/column_record.h"
#include "sharepoint_ui/dialogs/zol_dialog.h"

namespace cirrolink {

class SPMetadata : public CVelmZOLDialog {
 public:
  SPMetadata(SPPropertyMap properties, bool show_missing_note, bool show_save_as_note);

  void InitItems() override;
  bool OnOK() override { return true; }
  void Cleanup() override {}

  void set_editable(bool editable) { editable_ = editable; }
  const SPPropertyMap& properties() const { return properties_; }
  bool changed() const { return changed_; }

  // Rows count from 0, in the order of the map.
  bool CanEditRow(int index) const;
  void EditRow(int index);
  bool FindRowIndex(std::uint32_t row, int& index) const;
  void SetPropertyValue(const std::string& value, int index);
  void RefreshRow(int index);

 private:
  static void OnListDoubleClick(velmora::HostEvent event);

  void AddColumns();
  void FillRows();
  void ShowValue(int index, std::string value);
  SharePointColumnRecord& RecordAt(int index);
  const SharePointColumnRecord& RecordAt(int index) const;

  SPPropertyMap properties_;
  bool editable_ = true;
  std::uint32_t value_column_ = 0;
  std::uint32_t name_column_ = 0;
  bool changed_ = false;
  std::vector<std::uint32_t> row_ids_;
  bool show_missing_note_;
  bool show_save_as_note_;
};

// Shows the properties; true when the user pressed OK, and then `properties` holds the edited ones
// and `changed` tells whether any value differs. Otherwise neither is touched.
bool ShowDocumentProperties(SPPropertyMap& properties, bool editable, bool& changed,
                            bool show_missing_note, bool show_save_as_note);

// The text shown for a value of a column that holds no currency.
std::string FormatPropertyDisplayValue(const SharePointColumnRecord& record, std::string value);
// Rewrites an amount as the column's locale writes it. Raises kErrorCannotFormat when it cannot.
void FormatCurrencyValue(const SharePointColumnRecord& record, std::string& value);
inline constexpr velmora::ErrorCode kErrorCannotFormat = 0x40000001;

// The Windows locale id of a locale name such as "en-US", or 0 for a name it does not know.
std::uint32_t LocaleNameToLcid(std::string_view name);

// The current local time as "YYYY-MM-DD HH:MM:SS".
std::string CurrentLocalDateTime();

}  // namespace cirrolink
