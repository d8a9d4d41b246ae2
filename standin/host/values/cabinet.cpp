#include "standin/host/values/cabinet.h"

#include <charconv>
#include <sstream>
#include <utility>

namespace standin {
namespace {

struct Printer {
  void operator()(Null) const { out << "null"; }
  void operator()(const Text& text) const { out << text.utf8; }
  void operator()(const Binary& binary) const { out << '<' << binary.bytes.size() << " bytes>"; }
  void operator()(const Pointer& pointer) const { out << '<' << pointer.type_name << '>'; }
  void operator()(const auto& plain) const { out << std::boolalpha << plain; }

  std::ostream& out;
};

}  // namespace

Cabinet::Cabinet() = default;

Cabinet::Cabinet(std::initializer_list<std::pair<const std::string, Value>> entries)
    : entries_(entries) {}

const Value* Cabinet::Find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

std::optional<std::string> Cabinet::GetStringOrText(std::string_view key) const {
  if (const auto text = Get<Text>(key)) return text->utf8;
  return Get<std::string>(key);
}

void Cabinet::Put(std::string key, Value value) {
  entries_.insert_or_assign(std::move(key), std::move(value));
}

void Cabinet::Remove(const std::string& key) { entries_.erase(key); }

bool Cabinet::operator==(const Cabinet& other) const { return entries_ == other.entries_; }

Value Value::Parse(const std::string& text) {
  if (text == "true" || text == "false") return text == "true";

  std::int32_t number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  if (std::to_string(number) == text) return number;
  return text;
}

velmora::ValueType Value::type() const {
  using enum velmora::ValueType;
  constexpr velmora::ValueType kTypes[] = {kNull,  kBool,     kInteger, kNumber32,
                                           kInt64, kNumber64, kDouble,  kString,
                                           kText,  kBinary,   kPointer, kCabinet};
  static_assert(std::size(kTypes) == std::variant_size_v<ValueVariant>);
  return kTypes[index()];
}

std::string Value::ToString() const {
  std::ostringstream out;
  std::visit(Printer{out}, variant());
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const Cabinet& cabinet) {
  const char* separator = "";
  out << '{';
  for (const auto& [key, value] : cabinet.entries()) {
    out << std::exchange(separator, ", ") << key << ": " << value.ToString();
  }
  return out << '}';
}

}  // namespace standin
