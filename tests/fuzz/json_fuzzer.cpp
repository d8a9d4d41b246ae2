// Any text parses without harm, a complete document is also read by the lenient parser, and every
// path that the tree holds leads back to its node.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json/json_value.h"

namespace {

using cirrolink::JSONValue;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Walks the tree, asking the getters for every member and element by its path.
void Walk(const JSONValue& root, const JSONValue& node, const std::string& path, int depth) {
  Require(cirrolink::FindJsonValue(root, path) == &node);
  Require(cirrolink::GetJsonType(root, path) == node.type());
  if (depth > 8) return;
  if (const auto* members = node.As<JSONValue::Object>()) {
    for (const auto& member : *members) {
      if (member.name.find(']') != std::string::npos) continue;  // No path can name it.
      Walk(root, member.value, path + "[" + member.name + "]", depth + 1);
    }
  } else if (const auto* elements = node.As<JSONValue::Array>()) {
    for (std::size_t i = 0; i < elements->size() && i < 64; ++i) {
      Walk(root, (*elements)[i], path + "[" + std::to_string(i) + "]", depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const JSONValue lenient = cirrolink::ParseJsonDocument(text);
  Walk(lenient, lenient, "", 0);

  if (const auto complete = cirrolink::ParseCompleteJson(text)) {
    Require(complete->type() == lenient.type());
    Walk(*complete, *complete, "", 0);
  }
  return 0;
}
