// The JSON model: a lenient parser, and getters that fetch one value from its tree by a path.
//
// A path is a row of bracketed steps, "[error][errors][0][reason]": a member's name for an object,
// an index for an array. The empty path names the node itself.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cirrolink {

enum class JsonType : std::uint32_t {
  kString = 0,
  kDouble = 1,
  kInteger = 2,
  kObject = 3,
  kArray = 4,
  kBoolean = 5,
  kNull = 6,
  kUnset = 7,  // A position that holds no value, or a path that names nothing.
};

struct JsonMember;

class JSONValue {
 public:
  using Object = std::vector<JsonMember>;  // Sorted by name, byte by byte; no name twice.
  using Array = std::vector<JSONValue>;

  JSONValue();  // Unset.

  JsonType type() const { return static_cast<JsonType>(payload_.index()); }

  // Null when the node is of another type.
  template <class Payload>
  const Payload* As() const {
    return std::get_if<Payload>(&payload_);
  }
  // For a reader that takes the payload over instead of copying it.
  template <class Payload>
  Payload* As() {
    return std::get_if<Payload>(&payload_);
  }

 private:
  friend class JSONParser;

  // In the order of JsonType.
  std::variant<std::string, double, std::int64_t, Object, Array, bool, std::nullptr_t,
               std::monostate>
      payload_;
};

struct JsonMember {
  std::string name;
  JSONValue value;
};

// Only here is an Object's element type complete.
inline JSONValue::JSONValue() : payload_(std::monostate()) {}

inline constexpr int kMaxJsonDepth = 256;
// What one document may hold, so that its tree, and what a reader makes of it, takes memory in
// proportion to a real reply rather than to its bytes: a value of one byte costs a node of some
// 40, and an element of an array may become a record of a kilobyte or more. A page of 1,000
// entries with every member that is asked for holds up to some 25,000 values and 2,000 elements.
inline constexpr std::int64_t kMaxJsonValues = std::int64_t{1} << 18;
inline constexpr std::int64_t kMaxJsonElements = std::int64_t{1} << 13;

// Never fails. An empty value position reads as unset, the first of two equal names wins, and what
// follows the root is ignored. Where the text breaks the grammar, nests too deeply or holds more
// values or elements than the bounds, the root keeps the members or elements that were complete by
// then.
JSONValue ParseJsonDocument(std::string_view text);

// What GetJsonArray(ParseJsonDocument(text), "") would hold, element by element, each handed over
// as soon as it is complete. A long array never stands in memory whole: each element has the
// bounds of a document to itself, and there is no bound to their count. Answers whether the text
// held an array whole, as IsCompleteJson would of one: else the elements after the break are lost.
bool ForEachJsonElement(std::string_view text, const std::function<void(JSONValue&&)>& each);

// The same as ParseJsonDocument, but nothing when the text breaks or holds no value: a reply that
// was cut off does not pass for a whole one.
std::optional<JSONValue> ParseCompleteJson(std::string_view text);
inline bool IsCompleteJson(std::string_view text) { return ParseCompleteJson(text).has_value(); }

// Null when the path names nothing. Pointers and spans point into the tree.
const JSONValue* FindJsonValue(const JSONValue& node, std::string_view path);
JsonType GetJsonType(const JSONValue& node, std::string_view path);

// False, with `out` left alone, unless the path names a value of just that type. A number is a
// value, whatever its form: an integer may be written with a fraction or an exponent, such as
// "5.36870912E+9", and reads as an integer as long as 64 bits hold it; any integer reads as a
// double too.
bool GetJsonString(const JSONValue& node, std::string_view path, std::string& out);
bool GetJsonInteger(const JSONValue& node, std::string_view path, std::int64_t& out);
bool GetJsonDouble(const JSONValue& node, std::string_view path, double& out);
bool GetJsonBoolean(const JSONValue& node, std::string_view path, bool& out);

// Empty unless the path names a string, an array or an object, respectively.
std::string JsonText(const JSONValue& node, std::string_view path);
std::span<const JSONValue> GetJsonArray(const JSONValue& node, std::string_view path);
std::span<const JsonMember> GetJsonObjectMembers(const JSONValue& node, std::string_view path);

}  // namespace cirrolink
