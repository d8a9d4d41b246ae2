// A cabinet as a plain value:
//
//   const Cabinet account = {{"id", Text{"7"}}, {"info", Cabinet{{"size", 3}, {"kind", "box"}}}};
//   account.Get<Cabinet>("info")->Get<std::string>("kind")

#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "velmora/extra.h"

namespace standin {

// A std::string is what the host calls a "string"; its other kinds of bytes have these wrappers.
struct Text {
  std::string utf8;
  bool operator==(const Text&) const = default;
};
struct Binary {
  std::string bytes;
  bool operator==(const Binary&) const = default;
};
struct Pointer {
  std::string type_name;
  void* address;
  bool operator==(const Pointer&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};

struct Value;

class Cabinet {
 public:
  using Entries = std::map<std::string, Value, std::less<>>;

  Cabinet();
  Cabinet(std::initializer_list<std::pair<const std::string, Value>> entries);

  const Entries& entries() const { return entries_; }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  const Value* Find(std::string_view key) const;

  // Nothing unless the key holds exactly that type.
  template <class T>
  std::optional<T> Get(std::string_view key) const;
  std::optional<std::string> GetStringOrText(std::string_view key) const;

  void Put(std::string key, Value value);
  void Remove(const std::string& key);

  bool operator==(const Cabinet& other) const;

 private:
  Entries entries_;
};

using ValueVariant =
    std::variant<Null, bool, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, double,
                 std::string, Text, Binary, Pointer, Cabinet>;

struct Value : ValueVariant {
  using ValueVariant::ValueVariant;

  // From a command line: "true" and "false" are booleans, plain 32-bit numbers are integers, and
  // the rest are strings. ToString gives the same text back.
  static Value Parse(const std::string& text);

  const ValueVariant& variant() const { return *this; }
  velmora::ValueType type() const;
  std::string ToString() const;

  template <class T>
  const T* As() const {
    return std::get_if<T>(&variant());
  }

  bool operator==(const Value& other) const { return variant() == other.variant(); }
};

template <class T>
std::optional<T> Cabinet::Get(std::string_view key) const {
  const Value* value = Find(key);
  const T* typed = value ? value->As<T>() : nullptr;
  return typed ? std::optional<T>(*typed) : std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const Cabinet& cabinet);

}  // namespace standin
