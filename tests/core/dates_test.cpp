/*
 * Checks the parsing of PDF dates into a host time record, the reshaping of service dates into
 * that same compact form, and the local offset from UTC. The results depend on the process time
 * zone and on the platform clock, so the fixture sets a known zone before each test and resets
 * both afterwards.
 */
#include "core/text/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/platform.h"

namespace cirrolink {
namespace {

using velmora::HostTimeRecord;

constexpr std::int64_t kNewYear2024 = 1704067200;

// Runs at UTC+3, which is 6 half hours.
class DatesTest : public testing::Test {
 protected:
  // In a TZ string the sign counts westward, so "-3" means three hours ahead of UTC.
  DatesTest() { SetZone("TZ=EAT-3"); }
  ~DatesTest() override {
    SetZone("TZ=UTC0");
    platform::SetClock(std::nullopt);
  }

  static void SetZone(const char* literal) {
    // putenv keeps the pointer instead of copying the text, so the argument must outlive the call,
    // as a string literal does. tzset then makes the C library read the new value.
    putenv(const_cast<char*>(literal));
    tzset();
  }
};

TEST_F(DatesTest, ReadsAsMuchAsTheTextHolds) {
  // The last field is the offset in half hours, truncated: +05'45' is 345 minutes, giving 11. A
  // text without a complete offset, such as "+05" with no quote, gets the local 6. The field
  // before it is the weekday, with Monday as 0. Fractions are cut to milliseconds, so .0129999999
  // gives 12.
  const std::pair<std::string_view, HostTimeRecord> cases[] = {
      {"D:2024", {2024, 1, 1, 0, 0, 0, 0, 0, 6}},
      {"200002291", {2000, 2, 29, 0, 0, 0, 0, 1, 6}},
      {"19000301235959", {1900, 3, 1, 23, 59, 59, 0, 3, 6}},
      {"20230101010203Z", {2023, 1, 1, 1, 2, 3, 0, 6, 0}},
      {"20230101010203-05'", {2023, 1, 1, 1, 2, 3, 0, 6, -10}},
      {"20230101010203-03'30'", {2023, 1, 1, 1, 2, 3, 0, 6, -7}},
      {"20230101010203+05", {2023, 1, 1, 1, 2, 3, 0, 6, 6}},
      {"20230101010203.5Z", {2023, 1, 1, 1, 2, 3, 500, 6, 0}},
      {"20230101010203.0129999999+05'45'", {2023, 1, 1, 1, 2, 3, 12, 6, 11}},
  };
  for (const auto& [text, expected] : cases) {
    HostTimeRecord record;
    EXPECT_TRUE(ParsePdfDate(text, record)) << text;
    EXPECT_EQ(record, expected) << text;
  }
}

TEST_F(DatesTest, RefusesAMalformedField) {
  HostTimeRecord record;
  for (const std::string_view text :
       {"", "D:202", "20x4", "202400", "202413", "20240132", "2024010124", "202401010060",
        "20240101000060", "20240101000000.Z", "20240101000000 05'", "20240101000000+25'",
        "20240101000000+05:30", "20240101000000+05'300", "202405-1"}) {
    EXPECT_FALSE(ParsePdfDate(text, record)) << text;
  }
  // Relies on "202405-1" being the last text in the list: its month is stored before the day
  // fails.
  EXPECT_EQ(record.month, 5) << "the fields before the malformed one are kept";
}

TEST_F(DatesTest, ReshapesServiceDates) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"2023-05-01T12:34:56.000+05:30", "20230501123456.000+05'30'"},
      {"2023-05-01T12:34:56-08:00", "20230501123456-08'00'"},
      {"2023-05-01T12:34:56Z", "20230501123456Z"},
      {"2023-05-01T12:34", "202305011234"},
      {"2023-05-01", "20230501"},
      {"T", ""},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DateTextForHost(text), expected);
}

TEST_F(DatesTest, UtcOffsetHoldsAcrossMidnightAndNewYear) {
  // These hours put UTC and local time on different days or in different years. At -1, for
  // example, it is 23:00 on December 31 in UTC but 04:30 on January 1 at +5:30, and the offset
  // must still be 330.
  for (const std::int64_t hours : {-25, -1, 1, 12, 25}) {
    platform::SetClock(kNewYear2024 + hours * 3600);
    SetZone("TZ=IST-5:30");
    EXPECT_EQ(ComputeUtcOffsetMinutes(), 330) << hours;
    SetZone("TZ=PST8");
    EXPECT_EQ(ComputeUtcOffsetMinutes(), -480) << hours;
  }
}

}  // namespace
}  // namespace cirrolink
