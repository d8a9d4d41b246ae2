#pragma once

#include <string>
#include <string_view>

#include "velmora/extra.h"

namespace standin {

// Between UTF-8 and UTF-16, what is ill-formed becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// From a terminated string in `encoding` to UTF-8, and back without the terminator.
std::string Decode(const char* bytes, velmora::TextEncoding encoding);
std::string Encode(std::string_view utf8, velmora::TextEncoding encoding);

}  // namespace standin
