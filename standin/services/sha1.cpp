/*
 * Folds bytes into a state of five 32-bit words, one 64-byte block at a time. Update holds what
 * does not fill a block until the next call. Hex pads that remainder, folds it in and prints the
 * state, after which the object can take no more input.
 */
#include "standin/services/sha1.h"

#include <bit>

#include "standin/http/message.h"
#include "standin/services/text.h"

namespace standin {
namespace {

constexpr std::size_t kBlockSize = 64;

}  // namespace

void Sha1::Update(std::string_view bytes) {
  length_ += bytes.size();
  if (!block_.empty()) {
    const std::size_t taken = std::min(bytes.size(), kBlockSize - block_.size());
    block_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (block_.size() < kBlockSize) return;
    Compress(block_);
    block_.clear();
  }
  for (; bytes.size() >= kBlockSize; bytes.remove_prefix(kBlockSize)) {
    Compress(bytes.substr(0, kBlockSize));
  }
  // Fewer than 64 bytes remain here, so Hex can append its padding byte without overrunning the
  // block.
  block_.assign(bytes);
}

std::string Sha1::Hex() {
  const std::uint64_t bits = length_ * 8;
  block_ += '\x80';
  // The length takes the last 8 bytes. With 55 bytes left over, the 0x80 byte makes 56 and both
  // fit; with 56 it makes 57, so the length goes into one more block.
  if (block_.size() > kBlockSize - 8) {
    block_.resize(kBlockSize, '\0');
    Compress(block_);
    block_.clear();
  }
  block_.resize(kBlockSize - 8, '\0');
  for (int shift = 56; shift >= 0; shift -= 8) block_ += static_cast<char>(bits >> shift);
  Compress(block_);

  std::string digest;
  for (const std::uint32_t word : state_) digest += standin::Hex(word, 8);
  return http::ToLower(digest);
}

void Sha1::Compress(std::string_view block) {
  constexpr std::uint32_t kRounds[] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
  std::array<std::uint32_t, 80> w = {};
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    // The cast keeps a byte of 0x80 or more from being sign-extended over the bytes already
    // shifted in.
    w[i / 4] = w[i / 4] << 8 | static_cast<unsigned char>(block[i]);
  }
  for (std::size_t i = 16; i < w.size(); ++i) {
    w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  }
  auto [a, b, c, d, e] = state_;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const std::uint32_t f = i < 20   ? (b & c) | (~b & d)
                            : i < 40 ? b ^ c ^ d
                            : i < 60 ? (b & c) | (b & d) | (c & d)
                                     : b ^ c ^ d;
    const std::uint32_t next = std::rotl(a, 5) + f + e + kRounds[i / 20] + w[i];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = next;
  }
  state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d, state_[4] + e};
}

}  // namespace standin
