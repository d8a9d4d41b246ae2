#include "core/text/encoding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/text/ascii.h"

namespace cirrolink {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::string_view kUnreservedMarks = "-._~";
constexpr std::string_view kDefaultMarks = "!'()*+,-.[]_";

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

bool IsAlphanumericOr(char c, std::string_view marks) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || IsOneOf(c, marks);
}

bool StartsWithEscape(std::string_view text) {
  return text.size() >= 3 && text[0] == '%' && IsHexDigit(text[1]) && IsHexDigit(text[2]);
}

// `keeps_first` is given the text from each byte on.
template <class Predicate>
std::string Encode(std::string_view text, Predicate keeps_first) {
  std::string encoded;
  encoded.reserve(text.size());
  for (; !text.empty(); text.remove_prefix(1)) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (keeps_first(text)) {
      encoded += text.front();
    } else {
      encoded += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
  }
  return encoded;
}

// Consumes the "%" and the two characters with which `text` starts.
char TakeEscape(std::string_view& text) {
  std::uint8_t byte = 0;
  std::from_chars(text.data() + 1, text.data() + 3, byte, 16);
  text.remove_prefix(3);
  return static_cast<char>(byte);
}

std::uint32_t SextetOf(char c) {
  const std::size_t index = kBase64Url.find(c == '+' ? '-' : c == '/' ? '_' : c);
  return index == std::string_view::npos ? 0 : static_cast<std::uint32_t>(index);
}

}  // namespace

std::string UrlEncode(std::string_view text, std::string_view keep) {
  return Encode(text, [&](std::string_view rest) {
    return IsAlphanumericOr(rest.front(), kUnreservedMarks) || IsOneOf(rest.front(), keep);
  });
}

std::string UrlDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    if (text.front() == '%' && text.size() >= 3) {
      decoded += TakeEscape(text);
    } else {
      decoded += text.front() == '+' ? ' ' : text.front();
      text.remove_prefix(1);
    }
  }
  return decoded;
}

std::string PercentEncode(std::string_view text, PercentMode mode) {
  return Encode(text, [&](std::string_view rest) {
    if (rest.front() == '%') return StartsWithEscape(rest);
    return mode == PercentMode::kDefault ? IsAlphanumericOr(rest.front(), kDefaultMarks)
                                         : !IsOneOf(rest.front(), " #");
  });
}

std::string PercentEncodeName(std::string_view name) {
  return Encode(
      name, [](std::string_view rest) { return IsAlphanumericOr(rest.front(), kDefaultMarks); });
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    if (StartsWithEscape(text)) {
      decoded += TakeEscape(text);
    } else {
      decoded += text.front();
      text.remove_prefix(1);
    }
  }
  return decoded;
}

std::string Base64UrlDecode(std::string_view text) {
  std::string bytes;
  for (std::size_t start = 0; start < text.size(); start += 4) {
    std::string group(text.substr(start, 4));
    group.resize(4, '=');

    std::uint32_t bits = 0;
    for (const char c : group) bits = bits << 6 | SextetOf(c);
    const auto count = 3 - std::ranges::count(group, '=');
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(bits >> (16 - 8 * i));
  }
  return bytes;
}

std::string MakeSharingId(std::string_view url) {
  std::string id = "u!";
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char c : url) {
    bits = bits << 8 | static_cast<unsigned char>(c);
    for (pending += 8; pending >= 6; pending -= 6) id += kBase64Url[bits >> (pending - 6) & 0x3F];
  }
  if (pending > 0) id += kBase64Url[bits << (6 - pending) & 0x3F];
  return id;
}

}  // namespace cirrolink
