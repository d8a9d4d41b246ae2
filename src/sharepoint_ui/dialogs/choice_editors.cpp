// The choice editors of the property editor: a popup for one choice, a list with check boxes for
// several. Several values travel as one text, with ";#" between them.

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/messages/messages.h"
#include "host/tables.h"
#include "sharepoint_ui/dialogs/edit_property_dialog.h"
#include "sharepoint_ui/dialogs/edit_property_items.h"
#include "sharepoint_ui/dialogs/ui_wrappers.h"

namespace cirrolink {
namespace {

using namespace edit_property_items;

// Every part, empty ones too: "a;#;#b" is "a", "", "b".
std::vector<std::string_view> SplitValues(std::string_view value) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = value.find(kMultiValueSeparator);
    parts.push_back(value.substr(0, end));
    if (end == std::string_view::npos) return parts;
    value.remove_prefix(end + kMultiValueSeparator.size());
  }
}

bool IsChoice(const SharePointColumnRecord& record, std::string_view part) {
  for (const std::string& choice : record.choices) {
    if (choice == part) return true;
  }
  return false;
}

}  // namespace

void SPEditMetadataDlg::SetupChoiceEditor() {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  const std::string& value = record->value.empty() ? record->defaultValue : record->value;

  if (record->allowTextEntry) {
    ShowItem(kChoiceEntry, true);
    const CUITTextEditPopup entry(Item(kChoiceEntry));
    for (const std::string& choice : record->choices) entry.AddItem(choice, -1, 0, 1);
    if (!value.empty()) entry.SetText(TextPropertyKey(), value);
  } else {
    ShowItem(kChoicePopup, true);
    const CUITPopupList popup(Item(kChoicePopup));
    for (const std::string& choice : record->choices) popup.AddItem(choice);
    if (!value.empty()) popup.SetText(TextPropertyKey(), value);
  }
}

void SPEditMetadataDlg::SetupMultiChoiceEditor() {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  ShowItem(kChoiceList, true);
  if (record->allowTextEntry) {
    ShowItem(kCustomChoiceLabel, true);
    ShowItem(kCustomChoice, true);
  }

  const CUITMultiColumnListView list(Item(kChoiceList));
  DialogManager().ListEnableCheckBoxes(list.list(), true);
  if (list.AddColumn(0, LoadLocalizedString(MessageId::kChoices), 0, 300, 300, 300, 1,
                     choice_column_) != 0) {
    return;
  }
  if (record->choices.empty()) return;

  choice_rows_.assign(record->choices.size(), 0);
  for (std::size_t i = 0; i < record->choices.size(); ++i) {
    list.AppendRow(choice_rows_[i]);
    list.SetCellText(choice_column_, choice_rows_[i], record->choices[i]);
  }
  if (record->allowTextEntry) {
    CUITItem(Item(kCustomChoiceLabel))
        .SetText(TextPropertyKey(), LoadLocalizedString(MessageId::kAddCustomChoice));
  }
  if (record->value.empty()) return;  // This editor does not use the default.

  const std::vector<std::string_view> parts = SplitValues(record->value);
  for (std::size_t i = 0; i < record->choices.size(); ++i) {
    if (std::ranges::find(parts, record->choices[i]) != parts.end()) {
      DialogManager().ListSetRowCheckState(list.list(), choice_rows_[i], velmora::kRowChecked);
    }
  }
  if (!record->allowTextEntry) return;
  // The empty parts before the first and after the last value that this editor writes are no
  // value of the user's.
  for (const std::string_view part : parts) {
    if (!part.empty() && !IsChoice(*record, part)) {
      CUITItem(Item(kCustomChoice)).SetText(TextPropertyKey(), part);
      break;
    }
  }
}

void SPEditMetadataDlg::ReadChoiceValue(const SharePointColumnRecord& record) {
  if (record.choiceDisplayAs != "checkBoxes") {
    value_ = TextOf(record.allowTextEntry ? kChoiceEntry : kChoicePopup);
    return;
  }

  value_.clear();
  const CUITMultiColumnListView list(Item(kChoiceList));
  std::int32_t count = 0;
  DialogManager().ListGetRowCount(list.list(), &count);
  bool first = true;
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(choice_rows_.size()); ++i) {
    std::int32_t state = velmora::kRowUnchecked;
    DialogManager().ListGetRowCheckState(list.list(), choice_rows_[i], &state);
    if (state != velmora::kRowChecked) continue;
    if (first) value_ += kMultiValueSeparator;
    first = false;
    std::string text;
    list.GetCellText(choice_column_, choice_rows_[i], text);
    value_ += text;
    value_ += kMultiValueSeparator;
  }
  if (!record.allowTextEntry) return;
  const std::string own = TextOf(kCustomChoice);
  if (own.empty()) return;
  if (!value_.empty()) value_ += kMultiValueSeparator;
  value_ += own;
  value_ += kMultiValueSeparator;
}

}  // namespace cirrolink
