/*
 * Drives the date and time editor of the property dialog and checks what its entries show and
 * which text OK gives back. Edit puts one date column into the property map, runs the test's
 * script in the dialog, presses OK and returns the value. Scripts therefore must not close the
 * dialog themselves. The value has the form "2023-03-07 08:05:00", while the entries show the same
 * numbers without leading zeros.
 */
#include "platform/platform.h"
#include "sharepoint_ui/dialogs/edit_property_dialog.h"
#include "tests/sharepoint_ui/dialog_test.h"

namespace cirrolink {
namespace {

using velmora::kItemOk;

struct Shown {
  std::string month;
  std::string day, year, hour, minutes;
  bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the entries as readable text.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.month << " " << shown.day << " " << shown.year << " " << shown.hour << ":"
             << shown.minutes;
}

Shown ShownIn(const standin::Dialog& dialog) {
  return {dialog.Item("mnth").text, dialog.Item("day1").text, dialog.Item("year").text,
          dialog.Item("hour").text, dialog.Item("mins").text};
}

class DateTimeEditorTest : public DialogTest {
 protected:
  // Edits a date column with `script`, and answers what OK gave.
  std::string Edit(SharePointColumnRecord record, std::function<void(standin::Dialog&)> script) {
    // The whole map is replaced, so a test can call Edit in a loop without values left from the
    // previous round.
    properties = {{"When", std::move(record)}};
    Then([&](standin::Dialog& dialog) {
      script(dialog);
      dialog.Press(kItemOk);
    });
    std::string value;
    Run([&] { EXPECT_TRUE(RunEditPropertyDialog(properties, "When", value)); });
    return value;
  }

  SPPropertyMap properties;
};

TEST_F(DateTimeEditorTest, AValueFillsTheEntries) {
  struct Case {
    std::string value;
    Shown shown;
    std::string after_ok;
  };
  // What the entries show for text that cannot be used as a date, an empty value included.
  const Shown reset = {"January", "1", "1900", "0", "0"};
  // April 31 is cut to April 30, and "2023-3-7 8:5:00" is accepted and padded on the way out. A
  // time without seconds or a date in 1899 is treated like "someday": the editor falls back to
  // 1900-01-01.
  for (const Case& c : std::vector<Case>{
           {"2024-02-29 10:05:00", {"February", "29", "2024", "10", "5"}, "2024-02-29 10:05:00"},
           {"2023-04-31 00:00:00", {"April", "30", "2023", "0", "0"}, "2023-04-30 00:00:00"},
           {"2023-3-7 8:5:00", {"March", "7", "2023", "8", "5"}, "2023-03-07 08:05:00"},
           {"2023-05-01 12:34", reset, "1900-01-01 00:00:00"},
           {"1899-12-31 23:59:59", reset, "1900-01-01 00:00:00"},
           {"someday", reset, "1900-01-01 00:00:00"},
           {"", reset, "1900-01-01 00:00:00"}}) {
    EXPECT_EQ(Edit(Column("datetime", c.value),
                   [&](standin::Dialog& dialog) {
                     EXPECT_TRUE(dialog.Shows("pnl1"));
                     EXPECT_EQ(dialog.Item("mnam").text, "Month");
                     EXPECT_EQ(dialog.Item("minn").text, "Mins");
                     EXPECT_EQ(dialog.Item("mnth").entries.size(), 12u);
                     EXPECT_EQ(ShownIn(dialog), c.shown) << c.value;
                   }),
              c.after_ok)
        << c.value;
  }
}

TEST_F(DateTimeEditorTest, TheDayFollowsTheLengthOfTheMonth) {
  Edit(Column("datetime", "2024-02-29 10:05:00"), [](standin::Dialog& dialog) {
    // A reference, so each check below sees the entry as the last action left it.
    const standin::DialogItem& day = dialog.Item("day1");
    dialog.Type("year", "2023");
    EXPECT_EQ(day.text, "28");
    EXPECT_EQ(day.maximum, 28);
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400, so its February
    // has 28 days.
    dialog.Type("year", "2000");
    EXPECT_EQ(day.maximum, 29);
    dialog.Type("year", "1900");
    EXPECT_EQ(day.maximum, 28);
    dialog.Choose("mnth", "March");
    EXPECT_EQ(day.maximum, 31);
    dialog.Type("day1", "31");
    dialog.Choose("mnth", "June");
    EXPECT_EQ(day.text, "30");
    // June allows 30 at most, so a typed 45 is brought down to 30.
    dialog.Type("day1", "45");
    EXPECT_EQ(day.text, "30");
  });
}

TEST_F(DateTimeEditorTest, TodayIsTheLocalTimeWithoutSeconds) {
  // The clock is fixed so that the dialog and the expected text use the same moment. It lies 20
  // seconds past a minute, which shows that the seconds are dropped. Both sides use local time, so
  // the time zone does not matter.
  platform::SetClock(1'700'000'000);
  const std::tm now = platform::ToLocalTime(1'700'000'000).value();
  char expected[32];
  std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:00", &now);
  auto record = Column("datetime");
  record.defaultValue = "[today]";
  EXPECT_EQ(Edit(record, [](standin::Dialog&) {}), expected);
}

TEST_F(DateTimeEditorTest, ADateAloneHidesTheTimeButKeepsIt) {
  auto record = Column("datetime", "2023-05-01 07:00:00");
  record.dateTimeFormat = "dateOnly";
  EXPECT_EQ(Edit(record,
                 [](standin::Dialog& dialog) {
                   for (const char* hidden : {"hnam", "hour", "minn", "mins"}) {
                     EXPECT_FALSE(dialog.Shows(standin::ParseItemId(hidden))) << hidden;
                   }
                   EXPECT_TRUE(dialog.Shows("year"));
                   dialog.Type("day1", "9");
                 }),
            "2023-05-09 07:00:00");
}

}  // namespace
}  // namespace cirrolink
