// The content hash of OneDrive and SharePoint, which no library offers.
//
// A 160-bit register starts at zero. Byte i of the content, rotated left by 11·i mod 160 bits
// within the register, is XORed into it. The register is written as 20 bytes, least
// significant first, and the content's length, as 8 bytes least significant first, is XORed into
// the last 8 of them.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cirrolink {

class QuickXorHash {
 public:
  static constexpr std::size_t kSize = 20;

  void Update(std::string_view bytes);
  // The 20 raw bytes of the hash of everything given so far.
  std::string Finish() const;

 private:
  static constexpr std::size_t kWidth = 160;  // Bits; also the bytes after which a shift recurs.

  // Byte i of the content lands where byte i + 160 does, so the bytes of each of the 160 shifts are
  // XORed together first, a round of 160 at a time, and rotated into place only once, at the end.
  // Lane k is byte k of these words as they lie in memory.
  std::array<std::uint64_t, kWidth / 8> lanes_ = {};
  std::size_t lane_ = 0;  // The lane of the next byte.
  std::uint64_t length_ = 0;
};

}  // namespace cirrolink
