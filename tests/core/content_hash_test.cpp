/*
 * Checks content hashes from three sides: the hasher fed in pieces, the parsers that turn hex or
 * base64 text into a hash, and the hashing of a host file. The known digests are themselves read
 * through the parsers, so a parser fault also shows in the hasher tests. The file tests then use
 * the in-memory hasher as their reference, and need a started host for the temporary files.
 */
#include "core/storage/content_hash.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "host/protected.h"
#include "tests/support/host_test.h"
#include "tests/support/quick_xor_vectors.h"

namespace cirrolink {
namespace {

// Feeds the bytes in pieces of the given size, which must not be zero or the loop would never end.
// The body runs once even for empty input, so an empty update is covered too. The last piece may
// be short: substr clips it, and the min keeps remove_prefix within the view, which it requires.
ContentHash Hash(ContentHashKind kind, std::string_view bytes, std::size_t piece) {
  ContentHasher hasher(kind);
  do {
    hasher.Update(bytes.substr(0, piece));
    bytes.remove_prefix(std::min(piece, bytes.size()));
  } while (!bytes.empty());
  return hasher.Finish();
}

TEST(ContentHashTest, QuickXorGivesThePublishedVectorsInPiecesOfAnySize) {
  const std::vector<testing_support::QuickXorVector> vectors =
      testing_support::ReadQuickXorVectors();
  // Without this count, a vector file that read as empty would let the loop below pass without
  // checking anything.
  ASSERT_EQ(vectors.size(), 12);
  for (const auto& [input, hash] : vectors) {
    // A vector that fails to parse must stop the test here, since the comparison below is between
    // optional values.
    const auto expected = ContentHashFromBase64(ContentHashKind::QuickXor, hash);
    ASSERT_TRUE(expected) << hash;
    // Pieces that end inside a lane's round, on it, and past it.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{160},
                                    std::size_t{161}, std::size_t{65536}, input.size() + 1}) {
      EXPECT_EQ(Hash(ContentHashKind::QuickXor, input, piece), expected)
          << input.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST(ContentHashTest, Sha1AndMd5ComeFromTheSystemInPiecesOfAnySize) {
  const std::string million(1000000, 'a');
  struct Case {
    ContentHashKind kind;
    std::string_view input;
    std::string_view hex;
  };
  const Case cases[] = {
      {ContentHashKind::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {ContentHashKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {ContentHashKind::Sha1, million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {ContentHashKind::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {ContentHashKind::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {ContentHashKind::Md5, million, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) {
    // Both algorithms work on blocks of 64 bytes, so pieces of 63 make the block boundary fall at
    // a different place in each piece.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{65536}}) {
      // A million single-byte updates would be slow; the long input is still covered by the two
      // larger sizes.
      if (piece == 1 && c.input.size() > 1000) continue;
      EXPECT_EQ(Hash(c.kind, c.input, piece), ContentHashFromHex(c.kind, c.hex))
          << c.hex << " in pieces of " << piece;
    }
  }
}

TEST(ContentHashTest, ADigestMovesWithWhatItHasTaken) {
  platform::Digest first(platform::DigestAlgorithm::Sha1);
  first.Update("a");
  // The state must go along with the move: "a" was taken before it and "bc" after it, and the
  // result has to be the digest of "abc".
  platform::Digest second = std::move(first);
  second.Update("bc");
  EXPECT_EQ(ContentHash(ContentHashKind::Sha1, second.Finish()),
            ContentHashFromHex(ContentHashKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"));
}

TEST(ContentHashTest, TextThatIsNotADigestOfItsKindReadsAsNone) {
  struct Case {
    ContentHashKind kind;
    std::string_view text;
    bool valid;
  };
  using enum ContentHashKind;
  // A SHA-1 digest is 20 bytes, so 40 hex digits, and an MD5 digest is 16 bytes, so 32. The length
  // must fit the kind exactly, and either letter case is accepted.
  const Case hex[] = {
      {Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d", true},
      {Sha1, "A9993E364706816ABA3E25717850C26C9CD0D89D", true},
      {Md5, "900150983cd24fb0d6963f7d28e17f72", true},
      {Sha1, "", false},
      {Sha1, "900150983cd24fb0d6963f7d28e17f72", false},           // MD5's length
      {Md5, "a9993e364706816aba3e25717850c26c9cd0d89d", false},    // SHA-1's length
      {Sha1, "a9993e364706816aba3e25717850c26c9cd0d89", false},    // one digit short
      {Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d0", false},  // one digit over
      {Sha1, "g9993e364706816aba3e25717850c26c9cd0d89d", false},   // not a digit
      {Sha1, "a9993e364706816aba3e25717850c26c9cd0d8 d", false},   // a space
      {Sha1, "0xa9993e364706816aba3e25717850c26c9cd0d8", false},   // a prefix
  };
  for (const Case& c : hex) {
    EXPECT_EQ(ContentHashFromHex(c.kind, c.text).has_value(), c.valid) << c.text;
  }
  // The digest is held as raw bytes, 16 of them here, and not as the text it was read from.
  EXPECT_EQ(ContentHashFromHex(Md5, "900150983cd24fb0d6963f7d28e17f72")->digest,
            std::string("\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", 16));

  // Twenty bytes are 160 bits, which take 27 digits of 6 bits and one "="; 16 bytes take 22 digits
  // and two. The padding may be left out whole but not in part. The 27 digits hold 162 bits, and
  // the 2 spare ones must be zero: a final "B" sets the lowest of them and is refused.
  const Case base64[] = {
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAAA=", true},
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAAA", true},  // without its padding
      {Md5, "kAFQmDzST7DWlj99KOF/cg==", true},
      {Md5, "kAFQmDzST7DWlj99KOF/cg", true},
      {QuickXor, "", false},
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAA==", false},  // a byte short
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAAAA", false},  // a digit too many
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAAB=", false},  // bits past the end
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAA=A", false},  // padding inside
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAAA-=", false},  // the URL alphabet
      {QuickXor, "SgAAAAAAAAAAAAAAAQAAAAAAA AA", false},  // a space
      {Md5, "kAFQmDzST7DWlj99KOF/cg=", false},            // half its padding
      {Md5, "SgAAAAAAAAAAAAAAAQAAAAAAAAA=", false},       // a QuickXor's length
  };
  for (const Case& c : base64) {
    EXPECT_EQ(ContentHashFromBase64(c.kind, c.text).has_value(), c.valid) << c.text;
  }
}

class HashFileTest : public StartedHostTest {};

TEST_F(HashFileTest, HashesTheWholeFileBlockByBlockAndLeavesItsPosition) {
  // Several blocks, the last of them short.
  std::string bytes(3 * host::CopyBlockSize(1 << 20) + 5, '\0');
  // The pattern repeats every 251 bytes, a prime, so blocks read twice or in the wrong order would
  // change the hash unless the block size were a multiple of 251.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  ASSERT_EQ(host::Attempt([&] {
              const host::TempFile file = host::TempFile::Create(nullptr);
              file.Write(bytes);
              // Starts neither at the beginning nor at the end: hashing from the current position
              // would miss 17 bytes, and a position left at the end would spoil the next kind in
              // the loop.
              file.Seek(17);
              for (const auto kind :
                   {ContentHashKind::QuickXor, ContentHashKind::Sha1, ContentHashKind::Md5}) {
                EXPECT_EQ(HashFile(file, kind), Hash(kind, bytes, bytes.size()));
              }
              EXPECT_EQ(file.Position(), 17);
            }),
            velmora::kNoError);
}

TEST_F(HashFileTest, AFailedReadRaisesAndGivesNoHash) {
  // Lives outside the attempt so that it can be examined after the raise has left the lambda.
  std::optional<ContentHash> hash;
  const velmora::ErrorCode error = host::Attempt([&] {
    const host::TempFile file = host::TempFile::Create(nullptr);
    file.Write(std::string(3 * host::CopyBlockSize(1 << 20), 'x'));
    // The file has three blocks and the second read fails, so some bytes are already hashed by
    // then. The raise must leave before the assignment, or a digest of part of the file would pass
    // for the whole.
    host().faults().Fail("ReadFile", {.nth = 2});
    hash = HashFile(file, ContentHashKind::Sha1);
  });
  EXPECT_NE(error, velmora::kNoError);
  EXPECT_FALSE(hash);
}

}  // namespace
}  // namespace cirrolink
