// The date and time editor of the property editor: a month popup and four numeric entries.

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/messages/messages.h"
#include "host/protected.h"
#include "host/tables.h"
#include "sharepoint_ui/dialogs/edit_property_dialog.h"
#include "sharepoint_ui/dialogs/edit_property_items.h"
#include "sharepoint_ui/dialogs/properties_dialog.h"
#include "sharepoint_ui/dialogs/ui_wrappers.h"

namespace cirrolink {
namespace {

using namespace edit_property_items;

struct Entry {
  velmora::ItemId label;
  MessageId text;
  velmora::ItemId item;  // 0 for the month popup, which has no limits.
  std::int32_t minimum, maximum;
};
constexpr Entry kEntries[] = {
    {kMonthLabel, MessageId::kMonth, 0, 0, 0},
    {kDayLabel, MessageId::kDay, kDay, 1, 31},
    {kYearLabel, MessageId::kYear, kYear, 1900, 8900},
    {kHourLabel, MessageId::kHours, kHour, 0, 23},
    {kMinutesLabel, MessageId::kMinutes, kMinutes, 0, 59},
};

constexpr int kFirstYear = 1900;

// Leading blanks, a sign and digits; reading ends at anything else, and no digits read 0.
int LeadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long number = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    number = number * 10 + (text[i] - '0');
    if (number > 1'000'000'000) break;  // Out of every range already.
  }
  return static_cast<int>(negative ? -number : number);
}

// The text up to the next `separator`, which is consumed; nothing when there is none.
std::optional<std::string_view> NextPiece(std::string_view& rest, char separator) {
  const std::size_t end = rest.find(separator);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view piece = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return piece;
}

int DaysInMonth(int month_index, int year) {
  switch (month_index) {
    case 3:
    case 5:
    case 8:
    case 10:
      return 30;
    case 1:
      if (year % 400 == 0) return 29;
      if (year % 100 == 0) return 28;
      return year % 4 == 0 ? 29 : 28;
    default:
      return 31;
  }
}

}  // namespace

int SPEditMetadataDlg::MonthIndex(int none) const {
  const std::string current = ReadItemText(Item(kMonth));
  for (int i = 0; i < 12; ++i) {
    if (current == month_names_[i]) return i;
  }
  return none;
}

void SPEditMetadataDlg::SetupDateTimeEditor() {
  for (const Entry& entry : kEntries) {
    CUITItem(Item(entry.label)).SetText(TextPropertyKey(), LoadLocalizedString(entry.text));
    if (!entry.item) continue;
    DialogManager().SetItemPrecision(Item(entry.item), 0);
    DialogManager().SetItemMinInt(Item(entry.item), entry.minimum);
    DialogManager().SetItemMaxInt(Item(entry.item), entry.maximum);
  }
  const CUITPopupList months(Item(kMonth));
  for (const std::string& name : month_names_) months.AddItem(name);

  LoadDateTimeValue();
  CheckDayOfMonth();

  const SharePointColumnRecord* record = Record();
  if (record && record->dateTimeFormat == "dateOnly") {
    for (const velmora::ItemId item : {kHourLabel, kHour, kMinutesLabel, kMinutes}) {
      CUITItem(Item(item)).SetVisible(false);
    }
  }
  CUITItem(Item(kYear)).AddEventHandler(velmora::kEventValueChanged, &OnDateFieldChanged, this);
  CUITItem(Item(kMonth)).AddEventHandler(velmora::kEventValueChanged, &OnDateFieldChanged, this);
}

void SPEditMetadataDlg::LoadDateTimeValue() {
  const SharePointColumnRecord* record = Record();
  if (!record) return;
  std::string value = record->value.empty() ? record->defaultValue : record->value;
  if (value == "[today]") value = CurrentLocalDateTime();

  // Year, month, day, hours and minutes, each with the separator that ends it and its range.
  struct Field {
    char separator;
    int minimum, maximum;
  };
  constexpr Field kFields[] = {
      {'-', 1900, 8900}, {'-', 1, 12}, {' ', 1, 31}, {':', 0, 23}, {':', 0, 59}};
  std::array<int, 5> numbers = {};
  std::string_view rest = value;
  bool complete = !value.empty();
  for (int i = 0; complete && i < 5; ++i) {
    const std::optional<std::string_view> piece = NextPiece(rest, kFields[i].separator);
    numbers[i] = piece ? LeadingInteger(*piece) : 0;
    complete = piece && numbers[i] >= kFields[i].minimum && numbers[i] <= kFields[i].maximum;
  }
  if (!complete) numbers = {kFirstYear, 1, 1, 0, 0};

  DialogManager().SetItemIntValue(Item(kYear), numbers[0]);
  SetItemTextUtf8(Item(kMonth), month_names_[numbers[1] - 1]);
  DialogManager().SetItemIntValue(Item(kDay), numbers[2]);
  DialogManager().SetItemIntValue(Item(kHour), numbers[3]);
  DialogManager().SetItemIntValue(Item(kMinutes), numbers[4]);
}

void SPEditMetadataDlg::CheckDayOfMonth() {
  const int days = DaysInMonth(MonthIndex(12), DialogManager().GetItemIntValue(Item(kYear)));
  if (DialogManager().GetItemIntValue(Item(kDay)) > days)
    DialogManager().SetItemIntValue(Item(kDay), days);
  DialogManager().SetItemMaxInt(Item(kDay), days);
}

void SPEditMetadataDlg::OnDateFieldChanged(velmora::HostEvent event) {
  host::Attempt([&] {
    if (auto* dialog = static_cast<SPEditMetadataDlg*>(CUITEventInfo(event).user_data())) {
      dialog->CheckDayOfMonth();
    }
  });
}

void SPEditMetadataDlg::ComposeDateTimeValue() {
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:00",
                DialogManager().GetItemIntValue(Item(kYear)), MonthIndex(-1) + 1,
                DialogManager().GetItemIntValue(Item(kDay)),
                DialogManager().GetItemIntValue(Item(kHour)),
                DialogManager().GetItemIntValue(Item(kMinutes)));
  value_ = text;
}

}  // namespace cirrolink
