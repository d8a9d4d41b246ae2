#include <algorithm>
#include <charconv>
#include <limits>

#include "core/json/json_value.h"
#include "core/text/ascii.h"
#include "core/text/strings.h"

namespace cirrolink {
namespace {

// A number that fits the grammar.
struct NumberText {
  std::string_view whole;     // "-12.5e3"
  std::string_view mantissa;  // "-12.5"
  std::int64_t exponent = 0;
};

// Nothing for a fraction, a negative exponent, or a value that 64 bits cannot hold.
std::optional<std::int64_t> ToInteger(const NumberText& number) {
  using Limits = std::numeric_limits<std::int64_t>;
  const char* const last = number.mantissa.data() + number.mantissa.size();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.mantissa.data(), last, value);
  if (error != std::errc() || end != last || number.exponent < 0) return std::nullopt;

  for (std::int64_t i = 0; i < number.exponent && value != 0; ++i) {
    if (value > Limits::max() / 10 || value < Limits::min() / 10) return std::nullopt;
    value *= 10;
  }
  return value;
}

// Beyond the range of a double, the largest one or zero.
double ToDouble(const NumberText& number) {
  const auto& [whole, mantissa, exponent] = number;
  double value = 0;
  if (std::from_chars(whole.data(), whole.data() + whole.size(), value).ec == std::errc()) {
    return value;
  }
  const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
  const auto first_digit = static_cast<std::int64_t>(mantissa.find_first_not_of("-0."));
  const double magnitude = exponent > first_digit - point ? std::numeric_limits<double>::max() : 0;
  return whole.starts_with('-') ? -magnitude : magnitude;
}

// U+0000 adds nothing: texts go on to the host zero-terminated.
void AppendUtf8(std::string& text, char32_t code) {
  constexpr char32_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
  if (code == 0) return;
  int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
  text += static_cast<char>(kLeadMarks[trailing] | code >> 6 * trailing);
  while (trailing-- > 0) text += static_cast<char>(0x80 | (code >> 6 * trailing & 0x3F));
}

// The code unit of the "\uXXXX" with which `text` starts.
std::optional<char32_t> LeadingUnicodeEscape(std::string_view text) {
  if (text.size() < 6 || !text.starts_with("\\u")) return std::nullopt;
  std::uint16_t unit = 0;
  const char* const last = text.data() + 6;
  if (std::from_chars(text.data() + 2, last, unit, 16).ptr != last) return std::nullopt;
  return unit;
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Sorting once at the end keeps a huge object from costing quadratic time. It is stable, so the
// first of two equal names stays.
void SortMembers(JSONValue::Object& members) {
  constexpr std::size_t kFewMembers = 16;
  const auto by_name = [](const JsonMember& a, const JsonMember& b) { return a.name < b.name; };
  if (members.size() <= kFewMembers) {
    // Without the buffer that std::stable_sort would allocate for every small object.
    for (auto next = members.begin(); next != members.end(); ++next) {
      std::rotate(std::upper_bound(members.begin(), next, *next, by_name), next, next + 1);
    }
  } else {
    std::stable_sort(members.begin(), members.end(), by_name);
  }
  const auto same_name = [](const JsonMember& a, const JsonMember& b) { return a.name == b.name; };
  members.erase(std::unique(members.begin(), members.end(), same_name), members.end());
}

}  // namespace

// Each Read operation consumes what it reads, and answers false where the text breaks.
class JSONParser {
 public:
  explicit JSONParser(std::string_view text) : rest_(text) {}

  bool ReadValue(JSONValue& node, int depth = 0) {
    if (--values_left_ < 0) return false;
    SkipWhile(IsAsciiSpace);
    if (Take('"')) {
      std::string text;
      if (!ReadString(text)) return false;
      node.payload_ = std::move(text);
      return true;
    }
    if (Take('[')) {
      auto& elements = node.payload_.emplace<JSONValue::Array>();
      return depth < kMaxJsonDepth && ReadElements(depth + 1, [&](JSONValue&& element) {
               elements.push_back(std::move(element));
             });
    }
    if (Take('{')) {
      auto& members = node.payload_.emplace<JSONValue::Object>();
      const bool whole = depth < kMaxJsonDepth && ReadMembers(members, depth + 1);
      SortMembers(members);
      return whole;
    }
    const char next = rest_.empty() ? '\0' : rest_.front();
    if (next == '-' || next == '.' || IsAsciiDigit(next)) return ReadNumber(node);
    if (next == 't') return ReadLiteral("true", true, node);
    if (next == 'f') return ReadLiteral("false", false, node);
    if (next == 'n') return ReadLiteral("null", nullptr, node);
    return true;
  }

  // Each element is a tree of its own, with bounds of its own.
  bool ReadRootElements(const std::function<void(JSONValue&&)>& take) {
    SkipWhile(IsAsciiSpace);
    return Take('[') && ReadElements(1, [&](JSONValue&& element) {
             take(std::move(element));
             values_left_ = kMaxJsonValues;
             elements_left_ = kMaxJsonElements;
           });
  }

 private:
  bool Take(char wanted) {
    if (!rest_.starts_with(wanted)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  bool TakeAfterSpace(char wanted) {
    SkipWhile(IsAsciiSpace);
    return Take(wanted);
  }

  // Answers what it skipped.
  template <class Predicate>
  std::string_view SkipWhile(Predicate matches) {
    const std::string_view run(rest_.begin(), std::ranges::find_if_not(rest_, matches));
    rest_.remove_prefix(run.size());
    return run;
  }

  template <class Payload>
  bool ReadLiteral(std::string_view word, Payload value, JSONValue& node) {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    node.payload_.emplace<Payload>(value);
    return true;
  }

  bool ReadNumber(JSONValue& node) {
    const char* const start = rest_.data();
    Take('-');
    const std::string_view digits = SkipWhile(IsAsciiDigit);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
    if (Take('.') && SkipWhile(IsAsciiDigit).empty()) return false;

    NumberText number = {.mantissa = {start, rest_.data()}};
    if (Take('e') || Take('E')) {
      const char* const exponent = rest_.data();
      if (!Take('+')) Take('-');
      if (SkipWhile(IsAsciiDigit).empty()) return false;
      number.exponent = ParseLeadingInteger({exponent, rest_.data()});
    }
    number.whole = {start, rest_.data()};

    if (const auto integer = ToInteger(number)) {
      node.payload_ = *integer;
    } else {
      node.payload_ = ToDouble(number);
    }
    return true;
  }

  // From behind the opening quote.
  bool ReadString(std::string& text) {
    do {
      text += SkipWhile([](unsigned char c) { return c >= ' ' && c != '"' && c != '\\'; });
      if (Take('"')) return true;
    } while (ReadUnicodeEscape(text) || ReadShortEscape(text));
    return false;
  }

  bool ReadShortEscape(std::string& text) {
    constexpr std::string_view kLetters = "\"\\/bfnrt";
    constexpr std::string_view kMeanings = "\"\\/\b\f\n\r\t";
    if (!Take('\\') || rest_.empty()) return false;
    const std::size_t index = kLetters.find(rest_.front());
    if (index == std::string_view::npos) return false;
    text += kMeanings[index];
    rest_.remove_prefix(1);
    return true;
  }

  // A surrogate pair is one character; a lone half is encoded like any other code.
  bool ReadUnicodeEscape(std::string& text) {
    constexpr std::size_t kEscapeLength = 6;
    std::optional<char32_t> code = LeadingUnicodeEscape(rest_);
    if (!code) return false;
    rest_.remove_prefix(kEscapeLength);

    const char32_t low = IsHighSurrogate(*code) ? LeadingUnicodeEscape(rest_).value_or(0) : 0;
    if (IsLowSurrogate(low)) {
      rest_.remove_prefix(kEscapeLength);
      code = 0x10000 + ((*code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(text, *code);
    return true;
  }

  // Hands over each element as soon as it is complete.
  template <class Sink>
  bool ReadElements(int depth, const Sink& take) {
    if (TakeAfterSpace(']')) return true;
    do {
      JSONValue element;
      if (--elements_left_ < 0 || rest_.empty() || !ReadValue(element, depth)) return false;
      take(std::move(element));
    } while (TakeAfterSpace(','));
    return Take(']');
  }

  bool ReadMembers(JSONValue::Object& members, int depth) {
    if (TakeAfterSpace('}')) return true;
    do {
      JsonMember member;
      if (!TakeAfterSpace('"') || !ReadString(member.name)) return false;
      if (!TakeAfterSpace(':') || !ReadValue(member.value, depth)) return false;
      members.push_back(std::move(member));
    } while (TakeAfterSpace(','));
    return Take('}');
  }

  std::string_view rest_;
  std::int64_t values_left_ = kMaxJsonValues;
  std::int64_t elements_left_ = kMaxJsonElements;
};

JSONValue ParseJsonDocument(std::string_view text) {
  JSONValue root;
  JSONParser(text).ReadValue(root);
  return root;
}

bool ForEachJsonElement(std::string_view text, const std::function<void(JSONValue&&)>& each) {
  return JSONParser(text).ReadRootElements(each);
}

std::optional<JSONValue> ParseCompleteJson(std::string_view text) {
  JSONValue root;
  if (!JSONParser(text).ReadValue(root) || root.type() == JsonType::kUnset) return std::nullopt;
  return root;
}

}  // namespace cirrolink
