// The host's reads and writes of an open document, straight through the registered record.

#include <gmock/gmock.h>

#include <limits>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Document;
using velmora::ErrorCode;
using velmora::kErrorUnspecified;
using velmora::kNoError;

// Puts one 16-byte document on the disk and signs in, so that each case can open it and call the
// record's operations on it directly.
class ByteOperationsTest : public StartedDiskHostTest {
 protected:
  // Returns a value only so that it can run as the initializer of a member.
  bool Seed() {
    tree().Put("Doc.pdf", "0123456789abcdef");
    return true;
  }

  // Answers what the record's operation answers, with `error` as its out argument.
  template <class Body>
  std::int64_t Call(const Document& document, Body body) {
    std::int64_t answer = 0;
    // Two results are kept apart: the operation's own answer, a byte count or an error code,
    // leaves through `answer`, while the lambda reports kNoError so that the outer check covers
    // just the call itself.
    EXPECT_EQ(account_.file_system().Call([&](const auto& record) {
      answer = body(record, document.record());
      return kNoError;
    }),
              kNoError);
    return answer;
  }

  // Members are initialized in the order of their declaration, so the document exists before
  // SignIn() runs. Keep this above account_.
  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
};

TEST_F(ByteOperationsTest, ItemsAreReadAsTheirSizeTimesTheirCount) {
  const Document document = *account_.Open("/Doc.pdf", velmora::kOpenRead);
  char buffer[16] = {};
  // Starts as an error, to show that a successful read sets it to kNoError.
  ErrorCode error = 1;
  // Five items of three bytes are 15 of the 16 bytes. The answer counts bytes, not items, unlike
  // that of fread.
  EXPECT_EQ(Call(document, [&](const auto& record,
                               auto file) { return record.ReadBytes(buffer, 3, 5, file, &error); }),
            15);
  EXPECT_EQ(error, kNoError);
  EXPECT_EQ(std::string(buffer, 15), "0123456789abcde");
}

TEST_F(ByteOperationsTest, NoCountOfItemsWrapsRound) {
  const Document document = *account_.Open("/Doc.pdf");
  char buffer[16] = {};
  // Each product exceeds 64 bits. 2^62 * 8 and 2^33 * 2^31 would both wrap to 0 and pass for an
  // empty request, and the largest value times 2 would wrap to 2^64 - 2. Such a request must
  // transfer nothing and report an error, since the buffer has just 16 bytes.
  for (const auto& [size, count] : {std::pair<std::uint64_t, std::uint64_t>{1ull << 62, 8},
                                    {std::numeric_limits<std::uint64_t>::max(), 2},
                                    {1ull << 33, 1ull << 31}}) {
    ErrorCode error = kNoError;
    EXPECT_EQ(Call(document,
                   [&](const auto& record, auto file) {
                     return record.ReadBytes(buffer, size, count, file, &error);
                   }),
              0);
    EXPECT_NE(error, kNoError);
    EXPECT_EQ(Call(document,
                   [&](const auto& record, auto file) {
                     return record.WriteBytes(buffer, size, count, file, &error);
                   }),
              0);
    EXPECT_NE(error, kNoError);
  }
  // The refused writes left the document as it was seeded.
  EXPECT_EQ(*document.ReadAll(), "0123456789abcdef");
}

TEST_F(ByteOperationsTest, AFileIsReadAndWrittenOnlyAsItWasOpened) {
  const Document reading = *account_.Open("/Doc.pdf", velmora::kOpenRead);
  char buffer[4] = {'x', 'y', 'z', 'w'};
  ErrorCode error = kNoError;
  // A document opened for reading takes no bytes: the count is 0, the error is set, and the
  // content read back below is unchanged.
  EXPECT_EQ(Call(reading, [&](const auto& record,
                              auto file) { return record.WriteBytes(buffer, 1, 4, file, &error); }),
            0);
  EXPECT_EQ(error, kErrorUnspecified);
  EXPECT_EQ(*reading.ReadAll(), "0123456789abcdef");

  // The same the other way round: open for writing alone does not allow a read.
  const Document writing = *account_.Open("/Doc.pdf", velmora::kOpenWrite);
  EXPECT_EQ(Call(writing, [&](const auto& record,
                              auto file) { return record.ReadBytes(buffer, 1, 4, file, &error); }),
            0);
  EXPECT_EQ(error, kErrorUnspecified);
}

TEST_F(ByteOperationsTest, PositionsGoFarBeyondFourGigabytes) {
  const Document document = *account_.Open("/Doc.pdf");
  std::int64_t limit = 0;
  EXPECT_EQ(
      Call(document, [&](const auto& record, auto) { return record.GetPositionLimit(&limit); }),
      kNoError);
  // The limit is that of a signed 64-bit position, 2^63 - 1, and it is asked for without naming a
  // file.
  EXPECT_EQ(limit, std::numeric_limits<std::int64_t>::max());
  std::int64_t size = 0;
  EXPECT_EQ(Call(document,
                 [&](const auto& record, auto file) { return record.GetEndOfFile64(file, &size); }),
            kNoError);
  // The length of the seeded text, through the 64-bit variant of the call.
  EXPECT_EQ(size, 16);
  // A null out argument is answered with an error code.
  EXPECT_EQ(Call(document, [&](const auto& record,
                               auto file) { return record.GetEndOfFile64(file, nullptr); }),
            kErrorUnspecified);
}

}  // namespace
}  // namespace cirrolink
