#include "standin/http/url.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "standin/http/message.h"

namespace standin::http {
namespace {

// Takes what comes before the first `separator` off the front of `text`, and the separator too.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

// SHA-256 (FIPS 180-4), written out because the Windows build of the stand-ins has no OpenSSL.
std::string Sha256(std::string_view message) {
  // The constants are the first 32 bits of the fractions of the first primes' roots.
  const auto fraction = [](double root) {
    return static_cast<std::uint32_t>(std::ldexp(root - std::floor(root), 32));
  };
  std::vector<int> primes;
  for (int n = 2; primes.size() < 64; ++n) {
    if (std::ranges::none_of(primes, [n](int p) { return n % p == 0; })) primes.push_back(n);
  }
  std::array<std::uint32_t, 8> hash;
  for (std::size_t i = 0; i < hash.size(); ++i) hash[i] = fraction(std::sqrt(primes[i]));

  std::string padded = std::string(message) + '\x80';
  while (padded.size() % 64 != 56) padded += '\0';
  for (int shift = 56; shift >= 0; shift -= 8) {
    padded += static_cast<char>(std::uint64_t{message.size()} * 8 >> shift);
  }

  using std::rotr;
  for (std::size_t block = 0; block < padded.size(); block += 64) {
    std::array<std::uint32_t, 64> w = {};
    for (std::size_t i = 0; i < 64; ++i) {
      w[i / 4] = w[i / 4] << 8 | static_cast<unsigned char>(padded[block + i]);
    }
    for (std::size_t i = 16; i < 64; ++i) {
      w[i] = w[i - 16] + (rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ w[i - 15] >> 3) + w[i - 7] +
             (rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ w[i - 2] >> 10);
    }
    auto state = hash;
    for (std::size_t i = 0; i < 64; ++i) {
      const auto [a, b, c, d, e, f, g, h] = state;
      const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                               fraction(std::cbrt(primes[i])) + w[i];
      const std::uint32_t t2 =
          (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      state = {t1 + t2, a, b, c, d + t1, e, f, g};
    }
    for (std::size_t i = 0; i < hash.size(); ++i) hash[i] += state[i];
  }

  std::string digest;
  for (const std::uint32_t word : hash) {
    for (int shift = 24; shift >= 0; shift -= 8) digest += static_cast<char>(word >> shift);
  }
  return digest;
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

std::string PkceChallenge(std::string_view verifier) { return Base64Url(Sha256(verifier)); }

}  // namespace standin::http
