// The items of the property editor's layout (resources/layouts/edit_property.layout), which the
// editor and its date, time and choice editors share.

#pragma once

#include "velmora/dialogs.h"

namespace cirrolink::edit_property_items {

using velmora::ItemId;
using velmora::MakeItemId;

inline constexpr ItemId kNameItem = MakeItemId("keyn");
inline constexpr ItemId kTextItem = MakeItemId("edt1");
inline constexpr ItemId kLongTextItem = MakeItemId("edt2");
inline constexpr ItemId kNumberItem = MakeItemId("numb");
inline constexpr ItemId kCheckBox = MakeItemId("chk1");

// The date and time, each entry with its label.
inline constexpr ItemId kDateTimePanel = MakeItemId("pnl1");
inline constexpr ItemId kMonthLabel = MakeItemId("mnam");
inline constexpr ItemId kMonth = MakeItemId("mnth");
inline constexpr ItemId kDayLabel = MakeItemId("dnam");
inline constexpr ItemId kDay = MakeItemId("day1");
inline constexpr ItemId kYearLabel = MakeItemId("ynam");
inline constexpr ItemId kYear = MakeItemId("year");
inline constexpr ItemId kHourLabel = MakeItemId("hnam");
inline constexpr ItemId kHour = MakeItemId("hour");
inline constexpr ItemId kMinutesLabel = MakeItemId("minn");
inline constexpr ItemId kMinutes = MakeItemId("mins");

// The choices: one from a popup or typed, or several from a list with the user's own beside.
inline constexpr ItemId kChoicePopup = MakeItemId("pop1");
inline constexpr ItemId kChoiceEntry = MakeItemId("edt3");
inline constexpr ItemId kChoiceList = MakeItemId("mcmc");
inline constexpr ItemId kCustomChoiceLabel = MakeItemId("addc");
inline constexpr ItemId kCustomChoice = MakeItemId("edt4");

}  // namespace cirrolink::edit_property_items
