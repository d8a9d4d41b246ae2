// The JSON bodies that the connector sends.

#pragma once

#include <string>
#include <string_view>

namespace cirrolink {

// What stands for `text` between the quotes of a JSON string: every control character is escaped,
// and bytes from 0x80 up stay as they are.
std::string EscapeJsonString(std::string_view text);

// `text` as a JSON string, with its quotes.
std::string JsonString(std::string_view text);

}  // namespace cirrolink
