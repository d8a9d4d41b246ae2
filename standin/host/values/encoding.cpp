/*
 * Converts text between UTF-8 and UTF-16, and between the host's UTF-8 strings and terminated
 * strings in a module's encoding. TakeCodePoint and AppendCodePoint handle one code point each,
 * and ToUtf16 and ToUtf8 loop over them. Decode and Encode use those two only for the UTF-16
 * encodings. UTF-8 passes through both as it is, without a check for ill-formed bytes.
 */
#include "standin/host/values/encoding.h"

#include <bit>

namespace standin {
namespace {

using velmora::TextEncoding;

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Needs a non-empty view and takes at least one byte off it, so that a caller's loop ends. The
// count of leading one bits is the sequence's length: 0 for ASCII, 1 for a stray continuation
// byte. A byte that breaks a sequence off stays in the view and is read next as a lead.
char32_t TakeCodePoint(std::string_view& utf8) {
  const auto lead = static_cast<unsigned char>(utf8.front());
  const int length = std::countl_one(lead);
  utf8.remove_prefix(1);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;

  // The mask keeps the lead's payload bits. E2 82 AC has length 3, so 0x0F leaves 2, and two
  // rounds of six bits make 0x20AC.
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (utf8.empty() || (utf8.front() & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (utf8.front() & 0x3F);
    utf8.remove_prefix(1);
  }
  return code > 0x10FFFF || IsSurrogate(code) ? kReplacement : code;
}

void AppendCodePoint(std::string& utf8, char32_t code) {
  constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  // The number of bytes after the lead: U+20AC passes two of the limits, so its lead is 0xE0 | 2.
  const int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
  utf8 += static_cast<char>(kLeads[trailing] | code >> 6 * trailing);
  for (int i = trailing - 1; i >= 0; --i) utf8 += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

// Where a unit's high byte is. The host runs on x86-64 only.
int HighByteIndex(TextEncoding encoding) { return encoding == TextEncoding::kUtf16 ? 1 : 0; }

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string utf16;
  while (!utf8.empty()) {
    const char32_t code = TakeCodePoint(utf8);
    if (code < 0x10000) {
      utf16 += static_cast<char16_t>(code);
    } else {
      // U+1F600 becomes D83D DE00. The low half can skip the subtraction, as 0x10000 has no bits
      // among the lowest ten.
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  return utf16;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string utf8;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    // Only a high surrogate with a low one right after it makes a pair, and ++i then takes the
    // second unit too. Any other surrogate is replaced.
    if ((code & 0xFC00) == 0xD800 && i + 1 < utf16.size() && (utf16[i + 1] & 0xFC00) == 0xDC00) {
      code = 0x10000 + ((code & 0x3FF) << 10 | (utf16[++i] & 0x3FF));
    }
    AppendCodePoint(utf8, IsSurrogate(code) ? kReplacement : code);
  }
  return utf8;
}

std::string Decode(const char* bytes, TextEncoding encoding) {
  if (!bytes) return {};
  if (encoding == TextEncoding::kUtf8) return bytes;

  const int high = HighByteIndex(encoding);
  std::u16string utf16;
  // Ends at a unit whose two bytes are both zero. Reading byte by byte asks for no alignment of
  // the module's pointer.
  for (auto* unit = reinterpret_cast<const unsigned char*>(bytes); unit[0] || unit[1]; unit += 2) {
    utf16 += static_cast<char16_t>(unit[high] << 8 | unit[1 - high]);
  }
  return ToUtf8(utf16);
}

std::string Encode(std::string_view utf8, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(utf8);

  const int high = HighByteIndex(encoding);
  std::string bytes;
  for (const char16_t unit : ToUtf16(utf8)) {
    char pair[2];
    pair[high] = static_cast<char>(unit >> 8);
    pair[1 - high] = static_cast<char>(unit);
    bytes.append(pair, sizeof pair);
  }
  return bytes;
}

}  // namespace standin
