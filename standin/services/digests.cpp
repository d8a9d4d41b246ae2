/*
 * Computes digests in one go and writes raw bytes as hexadecimal or Base64 text.
 */
#include "standin/services/digests.h"

#include <algorithm>

namespace standin {

std::string DigestOf(DigestKind kind, std::string_view bytes) {
  Digest digest(kind);
  digest.Update(bytes);
  return digest.Finish();
}

std::string ToHex(std::string_view bytes, Digits digits) {
  const char* kDigits = digits == Digits::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// Takes three bytes at a time into 24 bits and reads them back as four 6-bit digits. The single
// byte 0x4D makes the group 0x4D0000, so digits 0 and 1 give "TQ" and "=" fills the other two
// places.
std::string ToBase64(std::string_view bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0U);
    }
    for (std::size_t j = 0; j < 4; ++j) {
      text += j <= count ? kDigits[group >> (18 - 6 * j) & 0x3F] : '=';
    }
  }
  return text;
}

}  // namespace standin
