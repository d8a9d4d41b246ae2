#include "core/json/json_escape.h"

#include <fmt/core.h>

namespace cirrolink {

std::string EscapeJsonStringBasic(std::string_view text) {
  constexpr std::string_view kSpecial = "\"\\\b\f\n\r\t";
  constexpr std::string_view kLetters = "\"\\bfnrt";

  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (const std::size_t index = kSpecial.find(c); index != std::string_view::npos) {
      escaped += {'\\', kLetters[index]};
    } else if (const auto byte = static_cast<unsigned char>(c); byte < ' ') {
      escaped += fmt::format("\\u{:04x}", byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace cirrolink
