#include "sharepoint_ui/dialogs/properties_dialog.h"

#include <ctime>
#include <map>
#include <utility>

#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "host/tables.h"
#include "platform/platform.h"
#include "sharepoint_ui/dialogs/edit_property_dialog.h"
#include "sharepoint_ui/dialogs/layouts.h"
#include "sharepoint_ui/dialogs/ui_wrappers.h"

namespace cirrolink {
namespace {

constexpr velmora::ItemId kMissingNoteItem = velmora::MakeItemId("mprp");
constexpr velmora::ItemId kSaveAsNoteItem = velmora::MakeItemId("msva");
constexpr velmora::ItemId kListItem = velmora::MakeItemId("spmd");

// The types that the editor takes, in lower case.
constexpr std::string_view kEditableTypes[] = {"text",
                                               "note",
                                               "number",
                                               "choice",
                                               "boolean",
                                               "multichoice",
                                               "datetime",
                                               "currency",
                                               "url",
                                               "user",
                                               "usermulti",
                                               "lookup",
                                               "lookupmulti",
                                               "taskoutcome",
                                               "taxonomyfieldtype",
                                               "taxonomyfieldtypemulti"};

bool IsListEditableType(std::string_view type) {
  const std::string lower = ToLowerAscii(type);
  for (const std::string_view editable : kEditableTypes) {
    if (lower == editable) return true;
  }
  return false;
}

// The ";#"-separated values of a multiple choice, one space before each.
std::string SpacedChoices(std::string_view value) {
  if (value.ends_with(kMultiValueSeparator)) value.remove_suffix(kMultiValueSeparator.size());
  if (value.starts_with(kMultiValueSeparator)) value.remove_prefix(kMultiValueSeparator.size());
  std::string shown;
  while (!value.empty()) {
    const std::size_t end = value.find(kMultiValueSeparator);
    const std::string_view piece = value.substr(0, end);
    if (!piece.empty()) shown.append(" ").append(piece);
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + kMultiValueSeparator.size());
  }
  return shown;
}

}  // namespace

std::string CurrentLocalDateTime() {
  const std::optional<std::tm> now = platform::ToLocalTime(platform::Now());
  if (!now) return {};
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &*now) ? text : "";
}

std::uint32_t LocaleNameToLcid(std::string_view name) {
  static const std::map<std::string, std::uint32_t, std::less<>> kLocales = {
      {"af-ZA", 1078}, {"am-ET", 1118}, {"ar-SA", 1025}, {"az-Latn-AZ", 1068}, {"bn-IN", 1093},
      {"cs-CZ", 1029}, {"da-DK", 1030}, {"de-DE", 1031}, {"el-GR", 1032},      {"en-US", 1033},
      {"en-GB", 2057}, {"es-ES", 3082}, {"fi-FI", 1035}, {"fr-FR", 1036},      {"gu-IN", 1095},
      {"he-IL", 1037}, {"hi-IN", 1081}, {"hu-HU", 1038}, {"id-ID", 1057},      {"it-IT", 1040},
      {"ja-JP", 1041}, {"kn-IN", 1099}, {"ko-KR", 1042}, {"ml-IN", 1100},      {"mr-IN", 1102},
      {"ne-NP", 1121}, {"nl-NL", 1043}, {"pa-IN", 1094}, {"pl-PL", 1045},      {"pt-BR", 1046},
      {"ro-RO", 1048}, {"ru-RU", 1049}, {"sv-SE", 1053}, {"ta-IN", 1097},      {"te-IN", 1098},
      {"th-TH", 1054}, {"tr-TR", 1055}, {"uk-UA", 1058}, {"vi-VN", 1066},      {"zh-CN", 2052},
      {"zh-TW", 1028}};
  const auto found = kLocales.find(name);
  return found == kLocales.end() ? 0 : found->second;
}

std::string FormatPropertyDisplayValue(const SharePointColumnRecord& record, std::string value) {
  if (record.value.empty() && record.defaultValue.empty()) return {};
  const std::string type = ToLowerAscii(record.type);
  if (type == "datetime") {
    if (value == "[today]") value = CurrentLocalDateTime();
    if (record.dateTimeFormat == "dateOnly") {
      if (const std::size_t space = value.find(' '); space != std::string::npos) {
        value.resize(space);
      }
    }
    return value;
  }
  if (type == "choice") {
    return record.choiceDisplayAs == "checkBoxes" ? SpacedChoices(value) : value;
  }
  if (type == "boolean") {
    const std::string lower = ToLowerAscii(value);
    return lower == "true" || lower == "1" ? "True" : "False";
  }
  return value;
}

void FormatCurrencyValue(const SharePointColumnRecord& record, std::string& value) {
  if (value.empty()) value = "0";
  if (record.currencyLocale.empty()) host::RaiseHostError(kErrorCannotFormat);
  std::optional<std::string> formatted =
      platform::FormatCurrency(LocaleNameToLcid(record.currencyLocale), value);
  if (!formatted) host::RaiseHostError(kErrorCannotFormat);
  if (formatted->size() >= 2 && formatted->starts_with('(') && formatted->ends_with(')')) {
    *formatted = (value.starts_with('-') ? "-" : "") + formatted->substr(1, formatted->size() - 2);
  }
  value = std::move(*formatted);
}

SPMetadata::SPMetadata(SPPropertyMap properties, bool show_missing_note, bool show_save_as_note)
    : properties_(std::move(properties)),
      show_missing_note_(show_missing_note),
      show_save_as_note_(show_save_as_note) {}

SharePointColumnRecord& SPMetadata::RecordAt(int index) {
  return std::next(properties_.begin(), index)->second;
}

const SharePointColumnRecord& SPMetadata::RecordAt(int index) const {
  return std::next(properties_.begin(), index)->second;
}

void SPMetadata::InitItems() {
  if (!show_missing_note_) CUITItem(Item(kMissingNoteItem)).SetVisible(false);
  if (!show_save_as_note_) CUITItem(Item(kSaveAsNoteItem)).SetVisible(false);
  if (editable_) {
    CUITItem(Item(kListItem)).AddEventHandler(velmora::kEventDoubleClick, &OnListDoubleClick, this);
  }
  AddColumns();
  FillRows();
  UpdateLayout();
}

void SPMetadata::AddColumns() {
  row_ids_.assign(properties_.size(), 0);
  const CUITMultiColumnListView list(Item(kListItem));
  list.AddColumn(0, LoadLocalizedString(MessageId::kPropertiesColumnName), 0, 150, 300, 150, 1,
                 name_column_);
  list.AddColumn(1, LoadLocalizedString(MessageId::kPropertiesColumnValue), 0, 300, 500, 300, 1,
                 value_column_);
}

void SPMetadata::FillRows() {
  const CUITMultiColumnListView list(Item(kListItem));
  int index = 0;
  for (const auto& [name, record] : properties_) {
    list.AppendRow(row_ids_[index]);
    std::string shown_name = record.displayName;
    if (record.required) {
      shown_name += " (" + LoadLocalizedString(MessageId::kRequired) + ")";
    }
    list.SetCellText(name_column_, row_ids_[index], shown_name);
    ShowValue(index, record.value.empty() ? record.defaultValue : record.value);
    ++index;
  }
}

void SPMetadata::ShowValue(int index, std::string value) {
  const SharePointColumnRecord& record = RecordAt(index);
  if (record.type == "currency") {
    // An amount that cannot be formatted is shown as it stands: the list must still open, or the
    // document could not be saved at all.
    std::string formatted = value;
    if (!host::Attempt([&] { FormatCurrencyValue(record, formatted); })) value = formatted;
  } else {
    value = FormatPropertyDisplayValue(record, std::move(value));
  }
  CUITMultiColumnListView(Item(kListItem)).SetCellText(value_column_, row_ids_[index], value);
}

void SPMetadata::RefreshRow(int index) { ShowValue(index, RecordAt(index).value); }

bool SPMetadata::FindRowIndex(std::uint32_t row, int& index) const {
  for (std::size_t i = 0; i < row_ids_.size(); ++i) {
    if (row_ids_[i] == row) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool SPMetadata::CanEditRow(int index) const {
  if (index < 0 || index >= static_cast<int>(properties_.size()) || !editable_) return false;
  const SharePointColumnRecord& record = RecordAt(index);
  return !record.readOnly && !record.hidden && IsListEditableType(record.type);
}

void SPMetadata::EditRow(int index) {
  if (index < 0 || index >= static_cast<int>(row_ids_.size()) || !CanEditRow(index)) return;
  const std::string old_value = RecordAt(index).value;
  std::string new_value = old_value;
  const std::string key = std::next(properties_.begin(), index)->first;
  if (RunEditPropertyDialog(properties_, key, new_value) && new_value != old_value) {
    SetPropertyValue(new_value, index);
    RefreshRow(index);
  }
}

void SPMetadata::SetPropertyValue(const std::string& value, int index) {
  RecordAt(index).value = value;
  changed_ = true;
  RefreshRow(index);
}

void SPMetadata::OnListDoubleClick(velmora::HostEvent event) {
  host::Attempt([&] {
    auto* dialog = static_cast<SPMetadata*>(CUITEventInfo(event).user_data());
    if (!dialog) return;
    std::uint32_t row = velmora::kNoRow;
    DialogManager().ListGetSelectedRow(CUITMultiColumnListView(dialog->Item(kListItem)).list(),
                                       &row);
    int index = 0;
    if (dialog->FindRowIndex(row, index)) dialog->EditRow(index);
  });
}

bool ShowDocumentProperties(SPPropertyMap& properties, bool editable, bool& changed,
                            bool show_missing_note, bool show_save_as_note) {
  SPMetadata dialog(properties, show_missing_note, show_save_as_note);
  dialog.set_editable(editable);
  velmora::ItemId closed_by;
  {
    const StZOLResourceContext resources;
    closed_by = RunModalDialog(dialog, kDialogStyleModal, CurrentResourceContext(),
                               GetHostAppHandle(), "SPMetadata", kPropertiesLayout);
  }
  if (closed_by != velmora::kItemOk) return false;
  properties = dialog.properties();
  changed = dialog.changed();
  return true;
}

}  // namespace cirrolink
