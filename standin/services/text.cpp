/*
 * Turns text into values and back for the services' requests and replies. ParseCount and
 * ContentRange::Parse answer nothing for malformed input instead of throwing, and the second
 * relies on the first for its three numbers. The functions share no state.
 */
#include "standin/services/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <utility>

#include "standin/http/message.h"
#include "standin/http/url.h"

namespace standin {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, text.find(separator));
    if (!piece.empty()) pieces.emplace_back(piece);
    // The last piece has no separator behind it, so the step is capped at what is left. "a,,b"
    // gives "a" and "b".
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
  }
  return pieces;
}

std::optional<std::int64_t> ParseCount(std::string_view text) {
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
  // is refused, as are "" and "-1".
  if (error != std::errc() || end != text.data() + text.size() || count < 0) return std::nullopt;
  return count;
}

std::string Hex(std::uint64_t value, std::size_t width) {
  // Filled from the right, so digits beyond the width are dropped: 0x1234 at width 2 gives "34".
  std::string digits(width, '0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= 16) {
    *digit = "0123456789ABCDEF"[value % 16];
  }
  return digits;
}

std::optional<ContentRange> ContentRange::Parse(std::string_view text) {
  constexpr std::string_view kUnit = "bytes ";
  const std::size_t dash = text.find('-');
  // Without a dash this search starts at npos and fails as well, so the test for the slash covers
  // both.
  const std::size_t slash = text.find('/', dash);
  if (!text.starts_with(kUnit) || slash == std::string_view::npos) return std::nullopt;
  const auto first = ParseCount(text.substr(kUnit.size(), dash - kUnit.size()));
  const auto last = ParseCount(text.substr(dash + 1, slash - dash - 1));
  const auto total = ParseCount(text.substr(slash + 1));
  if (!first || !last || !total || *first > *last || *last >= *total) return std::nullopt;
  return ContentRange{*first, *last, *total};
}

std::string FormatTime(std::chrono::sys_seconds time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const auto second = static_cast<int>((time - day).count());
  std::array<char, 64> text;
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()}, second / 3600, second / 60 % 60,
                second % 60);
  return text.data();
}

std::string FormatTime(std::chrono::sys_time<std::chrono::milliseconds> time) {
  const auto second = std::chrono::floor<std::chrono::seconds>(time);
  // Adding 1000 and dropping the leading 1 keeps the zeros in front: 7 ms becomes 1007, then
  // "007".
  const std::string fraction = std::to_string(1000 + (time - second).count()).substr(1);
  std::string text = FormatTime(second);
  return text.insert(text.size() - 1, "." + fraction);
}

std::string MimeTypeOf(std::string_view name) {
  constexpr std::pair<std::string_view, const char*> kTypes[] = {
      {".pdf", "application/pdf"},
      {".txt", "text/plain"},
      {".xml", "text/xml"},
  };
  const std::string lower = http::ToLower(name);
  for (const auto& [extension, type] : kTypes) {
    if (lower.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::string RandomText() {
  std::random_device random;
  std::string bytes;
  // Twelve bytes make 16 characters of Base64, with no padding needed.
  for (int i = 0; i < 12; ++i) bytes += static_cast<char>(random());
  return http::Base64Url(bytes);
}

}  // namespace standin
