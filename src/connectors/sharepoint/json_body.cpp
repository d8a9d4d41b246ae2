#include "connectors/sharepoint/json_body.h"

#include <fmt/core.h>

namespace cirrolink {

std::string EscapeJsonString(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char byte : text) {
    switch (byte) {
      case '\b':
        escaped += "\\b";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\f':
        escaped += "\\f";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '"':
        escaped += "\\\"";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(byte) < 0x20) {
          escaped += fmt::format("\\u{:04x}", static_cast<unsigned char>(byte));
        } else {
          escaped += byte;
        }
    }
  }
  return escaped;
}

std::string JsonString(std::string_view text) { return '"' + EscapeJsonString(text) + '"'; }

}  // namespace cirrolink
