#pragma once

#include <string>
#include <string_view>

namespace cirrolink {

// What stands for `text` between the quotes of a JSON string. Bytes from 0x80 up stay as they are.
std::string EscapeJsonStringBasic(std::string_view text);

}  // namespace cirrolink
