#include "standin/http/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "standin/http/digest.h"
#include "standin/http/message.h"

namespace standin::http {
namespace {

// Takes what comes before the first `separator` off the front of `text`, and the separator too.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string_view::npos ||
      std::ranges::any_of(text, [](unsigned char c) { return c <= ' ' || c >= 0x7F; })) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 3);
  std::string_view query = TakeUntil(rest, '#');
  std::string_view path = TakeUntil(query, '?');
  const std::string_view host = TakeUntil(path, '/');
  return Url{std::string(text.substr(0, colon)), ToLower(host), "/" + std::string(path),
             std::string(query)};
}

std::string Encode(std::string_view text, std::string_view keep) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' ||
        keep.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += {'%', kDigits[byte >> 4], kDigits[byte & 15]};
    }
  }
  return encoded;
}

std::optional<std::string> Decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    unsigned char byte = 0;
    const char* digits = text.data() + i + 1;
    if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
    decoded += static_cast<char>(byte);
    i += 2;
  }
  return decoded;
}

std::string EncodeForm(const Form& form) {
  std::string text;
  for (const auto& [key, value] : form) {
    text += (text.empty() ? "" : "&") + Encode(key) + "=" + Encode(value);
  }
  return text;
}

std::optional<Form> DecodeForm(std::string_view text) {
  std::string spaced(text);
  std::ranges::replace(spaced, '+', ' ');
  Form form;
  for (std::string_view rest = spaced; !rest.empty();) {
    std::string_view pair = TakeUntil(rest, '&');
    const auto key = Decode(TakeUntil(pair, '='));
    const auto value = Decode(pair);
    if (!key || !value) return std::nullopt;
    form[*key] = *value;
  }
  return form;
}

std::string Base64Url(std::string_view bytes) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::uint32_t bits = 0;
  int held = 0;
  for (const char byte : bytes) {
    bits = bits << 8 | static_cast<unsigned char>(byte);
    for (held += 8; held >= 6; held -= 6) text += kAlphabet[bits >> (held - 6) & 63];
  }
  if (held > 0) text += kAlphabet[bits << (6 - held) & 63];
  return text;
}

std::string PkceChallenge(std::string_view verifier) {
  Digest digest(DigestKind::kSha256);
  digest.Update(verifier);
  return Base64Url(digest.Finish());
}

}  // namespace standin::http
