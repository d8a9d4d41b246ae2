/*
 * Folds content into 160 byte lanes by XOR as it arrives, and rotates the lanes into the 20-byte
 * register once, in Finish. lane_ keeps the position between Update calls, so content may be cut
 * anywhere. Finish works on copies, so Update may go on after it.
 */
#include "core/storage/quick_xor_hash.h"

#include <cstring>

namespace cirrolink {
namespace {

constexpr std::size_t kShift = 11;
constexpr std::size_t kLengthAt = 12;  // The byte from which the length is XORed in.

}  // namespace

void QuickXorHash::Update(std::string_view bytes) {
  length_ += bytes.size();
  auto* const lanes = reinterpret_cast<unsigned char*>(lanes_.data());
  const auto take_one = [&] {
    lanes[lane_] ^= static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    if (++lane_ == kWidth) lane_ = 0;
  };
  while (lane_ != 0 && !bytes.empty()) take_one();
  // Words line up with the lanes here because lane_ is 0 whenever this loop runs. The content may
  // be unaligned, hence memcpy.
  for (; bytes.size() >= kWidth; bytes.remove_prefix(kWidth)) {
    for (std::size_t word = 0; word < lanes_.size(); ++word) {
      std::uint64_t piece;
      std::memcpy(&piece, bytes.data() + word * sizeof piece, sizeof piece);
      lanes_[word] ^= piece;
    }
  }
  while (!bytes.empty()) take_one();
}

std::string QuickXorHash::Finish() const {
  std::array<unsigned char, kWidth> lanes;
  std::memcpy(lanes.data(), lanes_.data(), kWidth);
  std::array<unsigned char, kSize> state = {};
  for (std::size_t lane = 0; lane < kWidth; ++lane) {
    // Lane 15 shifts by 165 mod 160 = 5, so its bit 3 lands on register bit 8, which is bit 0 of
    // byte 1.
    const std::size_t shift = lane * kShift % kWidth;
    for (std::size_t bit = 0; bit < 8; ++bit) {
      if ((lanes[lane] >> bit & 1) == 0) continue;
      const std::size_t at = (shift + bit) % kWidth;
      state[at / 8] ^= static_cast<unsigned char>(1U << (at % 8));
    }
  }
  for (std::size_t i = 0; i < sizeof length_; ++i) {
    state[kLengthAt + i] ^= static_cast<unsigned char>(length_ >> (8 * i));
  }
  return std::string(state.begin(), state.end());
}

}  // namespace cirrolink
