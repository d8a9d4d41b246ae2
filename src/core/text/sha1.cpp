#include "core/text/sha1.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cirrolink {
namespace {

constexpr std::size_t kBlockSize = 64;

template <class Mix>
void Rounds(std::array<std::uint32_t, 5>& v, const std::uint32_t* w, std::uint32_t k, Mix mix) {
  for (int i = 0; i < 20; ++i) {
    auto& [a, b, c, d, e] = v;
    const std::uint32_t next = std::rotl(a, 5) + mix(b, c, d) + e + k + w[i];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = next;
  }
}

}  // namespace

Sha1::Sha1() : state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

void Sha1::Update(std::string_view bytes) {
  length_ += bytes.size();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  if (filled_ > 0) {
    const std::size_t taken = std::min(left, kBlockSize - filled_);
    std::memcpy(block_.data() + filled_, data, taken);
    filled_ += taken;
    data += taken;
    left -= taken;
    if (filled_ < kBlockSize) return;
    Compress(block_.data());
    filled_ = 0;
  }
  for (; left >= kBlockSize; data += kBlockSize, left -= kBlockSize) Compress(data);
  std::memcpy(block_.data(), data, left);
  filled_ = left;
}

std::string Sha1::HexDigest() {
  constexpr std::size_t kLengthOffset = 56;
  const std::uint64_t bits = length_ * 8;
  block_[filled_++] = 0x80;
  if (filled_ > kLengthOffset) {
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(filled_), block_.end(), 0);
    Compress(block_.data());
    filled_ = 0;
  }
  std::fill(block_.begin() + static_cast<std::ptrdiff_t>(filled_), block_.begin() + kLengthOffset,
            0);
  for (std::size_t i = 0; i < 8; ++i) {
    block_[kLengthOffset + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  }
  Compress(block_.data());

  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string digest;
  for (const std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) digest += kDigits[word >> shift & 0xF];
  }
  return digest;
}

void Sha1::Compress(const unsigned char* block) {
  std::array<std::uint32_t, 80> w;
  for (std::size_t i = 0; i < 16; ++i) {
    w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
           std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
  }
  for (std::size_t i = 16; i < w.size(); ++i) {
    w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  }

  std::array<std::uint32_t, 5> v = state_;
  const auto choose = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return d ^ (b & (c ^ d));
  };
  const auto parity = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; };
  const auto majority = [](std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (b & c) | (d & (b | c));
  };
  Rounds(v, &w[0], 0x5A827999, choose);
  Rounds(v, &w[20], 0x6ED9EBA1, parity);
  Rounds(v, &w[40], 0x8F1BBCDC, majority);
  Rounds(v, &w[60], 0xCA62C1D6, parity);
  for (std::size_t i = 0; i < state_.size(); ++i) state_[i] += v[i];
}

}  // namespace cirrolink
