#include "core/text/dates.h"

#include <algorithm>
#include <optional>

#include "core/text/ascii.h"
#include "core/text/strings.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

using velmora::HostTimeRecord;

constexpr int kMinutesPerOffsetUnit = 30;
constexpr int kMinutesPerDay = 24 * 60;

struct TwoDigitField {
  std::uint16_t HostTimeRecord::*slot;
  int minimum;
  int maximum;
};

constexpr TwoDigitField kFields[] = {
    {&HostTimeRecord::month, 1, 12},  {&HostTimeRecord::day, 1, 31},
    {&HostTimeRecord::hour, 0, 23},   {&HostTimeRecord::minute, 0, 59},
    {&HostTimeRecord::second, 0, 59},
};

bool Take(std::string_view& text, std::string_view wanted) {
  if (!text.starts_with(wanted)) return false;
  text.remove_prefix(wanted.size());
  return true;
}

std::optional<std::uint16_t> TakeDigits(std::string_view& text, std::size_t count) {
  const std::string_view digits = text.substr(0, count);
  if (digits.size() < count || !std::ranges::all_of(digits, IsAsciiDigit)) return std::nullopt;
  text.remove_prefix(count);
  return static_cast<std::uint16_t>(ParseLeadingInteger(digits));
}

// The digits of a fraction of a second, however many there are.
std::optional<std::uint16_t> TakeMilliseconds(std::string_view& text) {
  std::string digits(text.begin(), std::ranges::find_if_not(text, IsAsciiDigit));
  if (digits.empty()) return std::nullopt;
  text.remove_prefix(digits.size());
  digits.resize(3, '0');
  return static_cast<std::uint16_t>(ParseLeadingInteger(digits));
}

// "Z", "+HH'" or "+HH'mm'", in half hours; `local` when the text is too short to be one of them.
std::optional<std::int16_t> ParseOffset(std::string_view text, std::int16_t local) {
  if (text.starts_with('Z')) return 0;
  if (text.size() < 4) return local;

  const bool negative = Take(text, "-");
  if (!negative && !Take(text, "+")) return std::nullopt;
  const auto hours = TakeDigits(text, 2);
  if (!hours || *hours > 24 || !Take(text, "'")) return std::nullopt;

  int half_hours = *hours * 2;
  if (text.size() >= 3) {
    const auto minutes = TakeDigits(text, 2);
    if (!minutes || !Take(text, "'")) return std::nullopt;
    half_hours += *minutes / kMinutesPerOffsetUnit;
  }
  return static_cast<std::int16_t>(negative ? -half_hours : half_hours);
}

std::string Without(std::string_view text, std::string_view separator) {
  return ReplaceAll(std::string(text), separator, "");
}

}  // namespace

bool ParsePdfDate(std::string_view text, HostTimeRecord& record) {
  record = {.month = 1, .day = 1};
  Take(text, "D:");
  const auto year = TakeDigits(text, 4);
  if (!year) return false;
  record.year = *year;
  record.utc_offset = static_cast<std::int16_t>(ComputeUtcOffsetMinutes() / kMinutesPerOffsetUnit);

  for (const TwoDigitField& field : kFields) {
    if (text.size() < 2) return true;
    const auto value = TakeDigits(text, 2);
    if (!value || *value < field.minimum || *value > field.maximum) return false;
    record.*field.slot = *value;
    if (field.slot == &HostTimeRecord::day) record.day_of_week = ComputeDayOfWeek(record);
  }

  if (Take(text, ".")) {
    const auto milliseconds = TakeMilliseconds(text);
    if (!milliseconds) return false;
    record.millisecond = *milliseconds;
  }

  const auto offset = ParseOffset(text, record.utc_offset);
  if (offset) record.utc_offset = *offset;
  return offset.has_value();
}

std::string DateTextForHost(std::string_view rfc3339) {
  const std::string_view date = rfc3339.substr(0, rfc3339.find('T'));
  const std::string_view rest = rfc3339.substr(std::min(date.size() + 1, rfc3339.size()));
  const std::string_view time = rest.substr(0, rest.find_first_of("+-Z"));
  const std::string_view zone = rest.substr(time.size());

  std::string text = Without(date, "-") + Without(time, ":");
  if (zone.starts_with('Z')) {
    text += 'Z';
  } else if (!zone.empty()) {
    text += ReplaceAll(std::string(zone), ":", "'") + '\'';
  }
  return text;
}

// Zeller's congruence, in whose years January and February come last.
std::uint16_t ComputeDayOfWeek(const HostTimeRecord& record) {
  const bool early = record.month <= 2;
  const int month = early ? record.month + 12 : record.month;
  const int year = early ? record.year - 1 : record.year;
  const int leap_days = year / 4 - year / 100 + year / 400;
  return static_cast<std::uint16_t>(
      (record.day + 2 * month + 3 * (month + 1) / 5 + year + leap_days) % 7);
}

std::int16_t ComputeUtcOffsetMinutes() {
  const std::int64_t now = platform::Now();
  const auto local = platform::ToLocalTime(now);
  const auto utc = platform::ToUtcTime(now);
  if (!local || !utc) return 0;

  // The two are a day apart at most, which across New Year only the years tell.
  const int days = local->tm_year == utc->tm_year ? local->tm_yday - utc->tm_yday
                                                  : local->tm_year - utc->tm_year;
  const int minutes = (local->tm_hour - utc->tm_hour) * 60 + local->tm_min - utc->tm_min;
  return static_cast<std::int16_t>((days * kMinutesPerDay + minutes) % kMinutesPerDay);
}

std::uint32_t GetCurrentTime() { return static_cast<std::uint32_t>(platform::Now()); }

}  // namespace cirrolink
