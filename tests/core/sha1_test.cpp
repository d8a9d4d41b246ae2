/*
 * Checks the SHA-1 digest against known values, both in one call with Sha1Hex and through repeated
 * Update calls.
 */
#include "core/text/sha1.h"

#include <gtest/gtest.h>

namespace cirrolink {
namespace {

// Padding adds one byte and an eight-byte length. 55 bytes therefore just fill a 64-byte block, 56
// push the length into a second one, and 64 leave the padding a block of its own.
TEST(Sha1, HashesTheStandardsExamplesAndEachEdgeOfABlock) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
  };
  for (const auto& [bytes, digest] : cases) EXPECT_EQ(Sha1Hex(bytes), digest) << bytes.size();
}

TEST(Sha1, TakesTheBytesInPiecesOfAnySize) {
  const std::string million(1'000'000, 'a');
  Sha1 hash;
  // Pieces run 1, 3, 9 and on to 6561, then 19683 % 9973 = 9710, so they fall short of blocks and
  // span several. A piece is never 0, as 9973 is prime, and substr cuts the last one at the end.
  for (std::size_t done = 0, piece = 1; done < million.size();
       done += piece, piece = piece * 3 % 9973) {
    hash.Update(std::string_view(million).substr(done, piece));
  }
  EXPECT_EQ(hash.HexDigest(), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

}  // namespace
}  // namespace cirrolink
