#include "sharepoint_ui/dialogs/edit_property_dialog.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "core/text/strings.h"
#include "host/tables.h"
#include "sharepoint_ui/dialogs/edit_property_items.h"
#include "sharepoint_ui/dialogs/layouts.h"
#include "sharepoint_ui/dialogs/ui_wrappers.h"

namespace cirrolink {
namespace {

using namespace edit_property_items;

constexpr velmora::ItemId kEditors[] = {
    kTextItem,    kLongTextItem, kDateTimePanel,     kNumberItem,   kChoicePopup,
    kChoiceEntry, kChoiceList,   kCustomChoiceLabel, kCustomChoice, kCheckBox};

constexpr std::int32_t kDefaultMaxTextLength = 225;
constexpr std::int32_t kDefaultDecimalPlaces = 5;
constexpr float kFloatLimit = std::numeric_limits<float>::max();

int DecimalPlaces(const std::string& name) {
  static const std::pair<std::string_view, int> kPlaces[] = {
      {"zero", 0}, {"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}};
  for (const auto& [word, places] : kPlaces) {
    if (name == word) return places;
  }
  return kDefaultDecimalPlaces;
}

// A decimal number from the start of the text; 0 when there is none.
double LeadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Truncated toward zero, and kept within 32 bits.
std::int32_t WholeNumber(double number) {
  if (std::isnan(number)) return 0;
  const double whole = std::trunc(number);
  if (whole <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (whole >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace

SPEditMetadataDlg::SPEditMetadataDlg(const SPPropertyMap& properties, std::string key)
    : properties_(properties), key_(std::move(key)) {
  for (int i = 0; i < 12; ++i) {
    month_names_[i] =
        LoadLocalizedString(static_cast<MessageId>(static_cast<int>(MessageId::kJanuary) + i));
  }
}

const SharePointColumnRecord* SPEditMetadataDlg::Record() const {
  const auto found = properties_.find(key_);
  return found == properties_.end() ? nullptr : &found->second;
}

void SPEditMetadataDlg::ShowItem(velmora::ItemId item, bool shown) const {
  CUITItem(Item(item)).SetVisible(shown);
}

std::string SPEditMetadataDlg::TextOf(velmora::ItemId item) const {
  std::string text;
  CUITItem(Item(item)).GetText(TextPropertyKey(), text);
  return text;
}

void SPEditMetadataDlg::InitItems() {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  const std::string type = record->type;

  CUITItem(Item(kNameItem)).SetText(TextPropertyKey(), record->displayName);
  ShowItem(kNameItem, true);
  for (const velmora::ItemId editor : kEditors) ShowItem(editor, false);

  if (type == "text") {
    SetupTextEditor(record->allowMultipleLines ? kLongTextItem : kTextItem, *record);
  } else if (type == "datetime") {
    ShowItem(kDateTimePanel, true);
    SetupDateTimeEditor();
  } else if (type == "number" || type == "currency") {
    SetupNumberEditor(kNumberItem);
  } else if (type == "choice") {
    if (record->choiceDisplayAs == "checkBoxes") {
      SetupMultiChoiceEditor();
    } else {
      SetupChoiceEditor();
    }
  } else if (type == "boolean") {
    ShowItem(kNameItem, false);  // The box carries the name.
    SetupBooleanEditor(kCheckBox);
  }
  UpdateLayout();
}

void SPEditMetadataDlg::SetupTextEditor(velmora::ItemId item,
                                        const SharePointColumnRecord& record) {
  SetItemTextUtf8(Item(item), record.value);
  ShowItem(item, true);
  DialogManager().SetItemMaxTextLength(
      Item(item), record.maxLength > 0 ? record.maxLength : kDefaultMaxTextLength);
}

void SPEditMetadataDlg::SetupNumberEditor(velmora::ItemId item) {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  const velmora::HostDialogItem number = Item(item);
  ShowItem(item, true);

  const int places = DecimalPlaces(record->decimalPlaces);
  DialogManager().SetItemPrecision(number, places);
  const double value = LeadingNumber(record->value);
  // A value that reads as no finite number leaves the item empty, as no value does.
  const bool has_value = !record->value.empty() && std::isfinite(value);

  if (places == 0) {
    DialogManager().SetItemMinInt(number, record->minimum == 0
                                              ? std::numeric_limits<std::int32_t>::min()
                                              : WholeNumber(record->minimum));
    DialogManager().SetItemMaxInt(number, record->maximum == 0
                                              ? std::numeric_limits<std::int32_t>::max()
                                              : WholeNumber(record->maximum));
    if (has_value) {
      DialogManager().SetItemIntValue(number, WholeNumber(value));
    } else {
      SetItemTextUtf8(number, "");
    }
  } else {
    const bool bounded = record->type != "currency";
    DialogManager().SetItemMinFloat(number, bounded && record->minimum != 0
                                                ? static_cast<float>(record->minimum)
                                                : -kFloatLimit);
    DialogManager().SetItemMaxFloat(number, bounded && record->maximum != 0
                                                ? static_cast<float>(record->maximum)
                                                : kFloatLimit);
    if (has_value) {
      DialogManager().SetItemFloatValue(number, static_cast<float>(value));
    } else {
      SetItemTextUtf8(number, "");
    }
  }
  number_as_shown_ = TextOf(item);
}

void SPEditMetadataDlg::SetupBooleanEditor(velmora::ItemId item) {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  const std::string value =
      ToLowerAscii(record->value.empty() ? record->defaultValue : record->value);
  DialogManager().SetItemBooleanValue(Item(item), value == "true" || value == "1");
  SetItemTextUtf8(Item(item), record->displayName);
  ShowItem(item, true);
}

bool SPEditMetadataDlg::OnOK() {
  const SharePointColumnRecord* record = Record();
  if (!record) return true;
  const std::string& type = record->type;
  if (type == "text") {
    value_ = TextOf(record->allowMultipleLines ? kLongTextItem : kTextItem);
  } else if (type == "number" || type == "currency") {
    // A number that the user left alone keeps every digit that it had.
    const std::string shown = TextOf(kNumberItem);
    value_ = shown == number_as_shown_ ? record->value : shown;
  } else if (type == "boolean") {
    value_ = DialogManager().GetItemBooleanValue(Item(kCheckBox)) ? "True" : "False";
  } else if (type == "choice") {
    ReadChoiceValue(*record);
  } else if (type == "datetime") {
    ComposeDateTimeValue();
  }
  return true;
}

bool RunEditPropertyDialog(const SPPropertyMap& properties, const std::string& key,
                           std::string& value) {
  const StZOLResourceContext resources;
  SPEditMetadataDlg dialog(properties, key);
  if (RunModalDialog(dialog, kDialogStyleModal, CurrentResourceContext(), GetHostAppHandle(),
                     "SPEditMetadataDlg", kEditPropertyLayout) != velmora::kItemOk) {
    return false;
  }
  value = dialog.value();
  return true;
}

}  // namespace cirrolink
