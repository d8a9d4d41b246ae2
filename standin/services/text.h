// Small conversions that every service needs.

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Empty pieces are left out.
std::vector<std::string> Split(std::string_view text, char separator);

// Nothing unless the whole text is a number that is not negative.
std::optional<std::int64_t> ParseCount(std::string_view text);

// Upper-case digits, padded with zeros.
std::string Hex(std::uint64_t value, std::size_t width);

// The value under a key of a form or of headers; empty when there is none.
template <class Map>
std::string ValueOf(const Map& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second;
}

// "bytes 0-99/1000", with first <= last < total.
struct ContentRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t total = 0;

  static std::optional<ContentRange> Parse(std::string_view text);
  std::int64_t length() const { return last - first + 1; }
};

// "2024-03-01T10:30:00Z" and "2024-03-01T10:30:00.250Z".
std::string FormatTime(std::chrono::sys_seconds time);
std::string FormatTime(std::chrono::sys_time<std::chrono::milliseconds> time);

// By the name's extension.
std::string MimeTypeOf(std::string_view name);

// Letters, digits, "-" and "_" that nobody can guess, for tokens and one-time addresses.
std::string RandomText();

}  // namespace standin
