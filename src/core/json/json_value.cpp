#include "core/json/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cirrolink {
namespace {

const JSONValue* ElementOf(const JSONValue::Array& elements, std::string_view key) {
  std::size_t index = 0;
  if (!key.empty()) {
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc() || end != key.data() + key.size()) return nullptr;
  }
  return index < elements.size() ? &elements[index] : nullptr;
}

const JSONValue* MemberOf(const JSONValue::Object& members, std::string_view name) {
  const auto found = std::ranges::lower_bound(members, name, std::less<>(), &JsonMember::name);
  return found != members.end() && found->name == name ? &found->value : nullptr;
}

const JSONValue* ChildOf(const JSONValue& node, std::string_view key) {
  if (const auto* members = node.As<JSONValue::Object>()) return MemberOf(*members, key);
  if (const auto* elements = node.As<JSONValue::Array>()) return ElementOf(*elements, key);
  return nullptr;
}

template <class Payload>
const Payload* Find(const JSONValue& node, std::string_view path) {
  const JSONValue* found = FindJsonValue(node, path);
  return found ? found->As<Payload>() : nullptr;
}

template <class Payload>
bool Get(const JSONValue& node, std::string_view path, Payload& out) {
  const Payload* found = Find<Payload>(node, path);
  if (found) out = *found;
  return found != nullptr;
}

}  // namespace

const JSONValue* FindJsonValue(const JSONValue& node, std::string_view path) {
  const JSONValue* reached = &node;
  while (reached && !path.empty()) {
    const std::size_t open = path.find('[');
    const std::size_t close = path.find(']', open);
    if (close == std::string_view::npos) return nullptr;
    reached = ChildOf(*reached, path.substr(open + 1, close - open - 1));
    path.remove_prefix(close + 1);
  }
  return reached;
}

JsonType GetJsonType(const JSONValue& node, std::string_view path) {
  const JSONValue* found = FindJsonValue(node, path);
  return found ? found->type() : JsonType::kUnset;
}

bool GetJsonString(const JSONValue& node, std::string_view path, std::string& out) {
  return Get(node, path, out);
}

bool GetJsonInteger(const JSONValue& node, std::string_view path, std::int64_t& out) {
  // Exactly the doubles from -2^63 up to, but not including, 2^63 convert without overflow.
  constexpr double kBound = 0x1p63;
  const JSONValue* found = FindJsonValue(node, path);
  if (!found) return false;
  if (const auto* integer = found->As<std::int64_t>()) {
    out = *integer;
    return true;
  }
  const auto* real = found->As<double>();
  if (!real || *real < -kBound || *real >= kBound || std::trunc(*real) != *real) return false;
  out = static_cast<std::int64_t>(*real);
  return true;
}

bool GetJsonDouble(const JSONValue& node, std::string_view path, double& out) {
  const JSONValue* found = FindJsonValue(node, path);
  if (!found) return false;
  if (const auto* integer = found->As<std::int64_t>()) {
    out = static_cast<double>(*integer);
    return true;
  }
  const auto* real = found->As<double>();
  if (real) out = *real;
  return real != nullptr;
}

bool GetJsonBoolean(const JSONValue& node, std::string_view path, bool& out) {
  return Get(node, path, out);
}

std::string JsonText(const JSONValue& node, std::string_view path) {
  const auto* text = Find<std::string>(node, path);
  return text ? *text : std::string();
}

std::span<const JSONValue> GetJsonArray(const JSONValue& node, std::string_view path) {
  const auto* elements = Find<JSONValue::Array>(node, path);
  return elements ? *elements : std::span<const JSONValue>();
}

std::span<const JsonMember> GetJsonObjectMembers(const JSONValue& node, std::string_view path) {
  const auto* members = Find<JSONValue::Object>(node, path);
  return members ? *members : std::span<const JsonMember>();
}

}  // namespace cirrolink
