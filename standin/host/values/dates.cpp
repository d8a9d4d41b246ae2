#include "standin/host/values/dates.h"

#include <chrono>
#include <string_view>

namespace standin {
namespace {

// Takes a date text apart from the left. Throws HostError at whatever does not belong there.
class DateReader {
 public:
  explicit DateReader(std::string_view text) : rest_(text) {}

  static void Require(bool condition) {
    if (!condition) throw HostError{velmora::kErrorBadArgument};
  }

  bool AtEnd() const { return rest_.empty(); }
  bool AtDigit() const { return !AtEnd() && rest_.front() >= '0' && rest_.front() <= '9'; }

  bool Skip(std::string_view any_of) {
    if (AtEnd() || any_of.find(rest_.front()) == std::string_view::npos) return false;
    rest_.remove_prefix(1);
    return true;
  }

  std::uint16_t Number(int digits, int most, std::string_view followed_by = {}) {
    int number = 0;
    for (; digits > 0; --digits, rest_.remove_prefix(1)) {
      Require(AtDigit());
      number = number * 10 + (rest_.front() - '0');
    }
    Require(number <= most && (followed_by.empty() || Skip(followed_by)));
    return static_cast<std::uint16_t>(number);
  }

 private:
  std::string_view rest_;
};

std::int16_t ReadOffsetInHalfHours(DateReader& reader) {
  if (reader.Skip("Zz")) return 0;
  const int sign = reader.Skip("-") ? -1 : 1;
  DateReader::Require(sign < 0 || reader.Skip("+"));
  const int hours = reader.Number(2, 23, ":");
  return static_cast<std::int16_t>(sign * (hours * 2 + reader.Number(2, 59) / 30));
}

velmora::HostTimeRecord ParseDate(std::string_view text) {
  DateReader reader(text);
  velmora::HostTimeRecord time = {
      .year = reader.Number(4, 9999, "-"),
      .month = reader.Number(2, 12, "-"),
      .day = reader.Number(2, 31, "Tt "),
      .hour = reader.Number(2, 23, ":"),
      .minute = reader.Number(2, 59, ":"),
      .second = reader.Number(2, 60),
  };
  if (reader.Skip(".")) {
    for (int weight = 100; reader.AtDigit(); weight /= 10) {
      time.millisecond += weight * reader.Number(1, 9);
    }
  }
  time.utc_offset = ReadOffsetInHalfHours(reader);

  const auto date = std::chrono::year(time.year) / time.month / time.day;
  DateReader::Require(reader.AtEnd() && date.ok());
  time.day_of_week = static_cast<std::uint16_t>(std::chrono::weekday(date).iso_encoding() - 1);
  return time;
}

}  // namespace

void BindDates(Runtime& runtime) {
  runtime.Bind<&velmora::InetAxesTable::ParseDateText>(
      Raises{velmora::kErrorBadArgument},
      [](const char* text, velmora::HostTimeRecord* time) { *time = ParseDate(text); });
}

}  // namespace standin
