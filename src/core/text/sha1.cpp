#include "core/text/sha1.h"

#include <bit>

namespace cirrolink {

Sha1::Sha1() : state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

void Sha1::Update(std::string_view bytes) {
  length_ += bytes.size();
  for (const char byte : bytes) {
    block_[filled_++] = static_cast<unsigned char>(byte);
    if (filled_ == block_.size()) Compress();
  }
}

std::string Sha1::HexDigest() {
  constexpr std::size_t kLengthOffset = 56;
  const std::uint64_t bits = length_ * 8;
  block_[filled_++] = 0x80;
  if (filled_ > kLengthOffset) {
    while (filled_ < block_.size()) block_[filled_++] = 0;
    Compress();
  }
  while (filled_ < kLengthOffset) block_[filled_++] = 0;
  for (int shift = 56; shift >= 0; shift -= 8) {
    block_[filled_++] = static_cast<unsigned char>(bits >> shift);
  }
  Compress();

  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string digest;
  for (const std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) digest += kDigits[word >> shift & 0xF];
  }
  return digest;
}

void Sha1::Compress() {
  std::array<std::uint32_t, 80> w = {};
  for (std::size_t i = 0; i < block_.size(); ++i) w[i / 4] = w[i / 4] << 8 | block_[i];
  for (std::size_t i = 16; i < w.size(); ++i) {
    w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  }

  auto [a, b, c, d, e] = state_;
  for (std::size_t i = 0; i < w.size(); ++i) {
    std::uint32_t f = 0;
    std::uint32_t k = 0;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const std::uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  filled_ = 0;
}

}  // namespace cirrolink
