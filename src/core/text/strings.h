// Small operations on UTF-8 strings.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cirrolink {

// White space, an optional sign, then digits; 0 when there are none. Saturates at the range's ends.
std::int64_t ParseLeadingInteger(std::string_view text);

std::size_t CountCodePoints(std::string_view utf8);

// Both know the letters A to Z only.
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// What was put in is not searched again. An empty `from` is found nowhere.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// Skips one leading "/" and takes what stands before the next, which stays in `path`.
std::string_view NextPathSegment(std::string_view& path);

}  // namespace cirrolink
