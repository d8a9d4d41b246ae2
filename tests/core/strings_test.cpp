/*
 * Checks the text helpers on edge cases, then the bounded C string functions that write into a
 * caller's buffer. The BoundedStrings cases share one four-byte buffer, and Outcome() folds the
 * result, the buffer's text and the reported complaint into one string. Calls within a case build
 * on what the one before left in the buffer, so their order matters.
 */
#include "core/text/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "core/text/bounded_strings.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;

TEST(Strings, LeadingIntegerSaturates) {
  using Limits = std::numeric_limits<std::int64_t>;
  // Blanks and then one sign may come before the digits, and reading stops at the first other
  // character. In "+-1" the second sign is already such a character, so the value is 0.
  const std::pair<std::string_view, std::int64_t> cases[] = {
      {"", 0},
      {"x1", 0},
      {" \t+42px", 42},
      {"-007", -7},
      {"+-1", 0},
      {"- 1", 0},
      {"99999999999999999999", Limits::max()},
      {" -99999999999999999999", Limits::min()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseLeadingInteger(text), value) << text;
}

TEST(Strings, RespectUtf8) {
  // The four characters take 1, 2, 3 and 4 bytes in UTF-8: ten bytes, four code points.
  EXPECT_EQ(CountCodePoints("aé€😀"), 4);
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so a range that is one too wide shows
  // here.
  EXPECT_EQ(ToLowerAscii("@AZ[É"), "@az[É");
  EXPECT_TRUE(EqualsIgnoreCase("ETag", "etaG"));
  EXPECT_FALSE(EqualsIgnoreCase("ETag", "ETags"));
}

TEST(Strings, ReplaceAllDoesNotSearchWhatItPutIn) {
  EXPECT_EQ(ReplaceAll("'a'b", "'", "''"), "''a''b");
  // The search goes on behind the match: the first two letters go, and the single one left is no
  // match. An empty pattern, below, matches nothing.
  EXPECT_EQ(ReplaceAll("aaa", "aa", ""), "a");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Strings, PathSegmentsIncludeEmptyOnes) {
  std::vector<std::string_view> segments;
  // Each call takes one segment off the front of `path`. The slash at the end still yields a last,
  // empty segment before the path is used up.
  for (std::string_view path = "/a//b c/"; !path.empty();)
    segments.push_back(NextPathSegment(path));
  EXPECT_THAT(segments, ElementsAre("a", "", "b c", ""));
}

class BoundedStrings : public testing::Test {
 protected:
  // Static, so that it can be passed as a plain function; hence the complaint is static too.
  // Narrowing each unit to a char is enough for the ASCII messages expected here.
  static void Note(std::u16string_view message, std::u16string_view) {
    complaint_.assign(message.begin(), message.end());
  }

  static std::string TakeComplaint() { return std::exchange(complaint_, {}); }
  // Reads the buffer as a C string, so it may be called only after a function that has terminated
  // it.
  std::string Outcome(int result) {
    return std::to_string(result) + "|" + buffer_.data() + "|" + TakeComplaint();
  }

  // Starts full, with no terminator, so a function that fails to write one is noticed.
  std::vector<char> buffer_ = {'f', 'u', 'l', 'l'};
  // Initialized from buffer_, which must therefore be declared first.
  char* const four_ = buffer_.data();

 private:
  static inline std::string complaint_;
};

TEST_F(BoundedStrings, CopyCutsShortAndAlwaysTerminates) {
  EXPECT_EQ(Outcome(QBstrncpy_safe(four_, 4, "abcdef", 3, Note)), "0|abc|");
  EXPECT_EQ(Outcome(QBstrncpy_safe(four_, 4, "abcdef", 4, Note)), "0|abc|Destination too small");
  EXPECT_EQ(Outcome(QBstrncpy_safe(four_, 4, "abcdef", 0, Note)), "0||");
  // Nothing to copy to nowhere counts as success; the buffer is still empty from the call before.
  EXPECT_EQ(Outcome(QBstrncpy_safe(nullptr, 0, nullptr, 0, Note)), "0||");
  EXPECT_EQ(Outcome(QBstrcpy_safe(four_, 4, "xyz", Note)), "0|xyz|");
  EXPECT_EQ(Outcome(QBstrcpy_safe(four_, 4, "wxyz", Note)), "0|wxy|Destination too small");
  // With a size of 0 the buffer may not be touched, so it keeps "wxy"; a null source with a usable
  // buffer empties it.
  EXPECT_EQ(Outcome(QBstrcpy_safe(four_, 0, "a", Note)), "-1|wxy|Bad parameter");
  EXPECT_EQ(Outcome(QBstrcpy_safe(four_, 4, nullptr, Note)), "-1||Bad parameter");
}

TEST_F(BoundedStrings, AppendNeedsATerminatedDestination) {
  // The refused append also empties the buffer, which is why the next one succeeds. "ab" then
  // leaves room for one more character, so "cd" is cut to "c".
  EXPECT_EQ(Outcome(QBstrcat_safe(four_, 4, "a", Note)), "-1||Destination not null terminated");
  EXPECT_EQ(Outcome(QBstrcat_safe(four_, 4, "ab", Note)), "0|ab|");
  EXPECT_EQ(Outcome(QBstrcat_safe(four_, 4, "cd", Note)), "0|abc|Destination too small");
}

TEST_F(BoundedStrings, LengthStopsAtItsLimit) {
  EXPECT_EQ(QBstrnlen_safe("abc", 4, Note), 3);
  // After the mark FE FF the text counts as two-byte units and ends at a zero unit. The bytes are
  // FE FF 00 41 00 00, so the length is 4; the single zero byte at offset 2 ends nothing.
  EXPECT_EQ(QBstrnlen_safe("\xFE\xFF\0A\0", 6, Note), 4);
  EXPECT_EQ(TakeComplaint(), "");
  EXPECT_EQ(QBstrnlen_safe(four_, 4, Note), 4);
  EXPECT_EQ(TakeComplaint(), "String greater than maxSize");

  // One zero byte is only half a terminator, and the limit forbids reading the other half, so the
  // limit itself is the answer.
  const std::vector<char> half_a_unit = {'\xFE', '\xFF', '\0'};
  EXPECT_EQ(QBstrnlen_safe(half_a_unit.data(), 3, Note), 3);
  EXPECT_EQ(TakeComplaint(), "String greater than maxSize");
}

TEST_F(BoundedStrings, FormatFailsWhenTheTextDoesNotFit) {
  EXPECT_EQ(Outcome(FormatToBuffer(four_, 4, "%d", 123)), "3|123|");
  // "4567" needs five bytes with its terminator: the call fails, yet the buffer holds the
  // terminated start of the text.
  EXPECT_EQ(Outcome(FormatToBuffer(four_, 4, "%d", 4567)), "-1|456|");
  EXPECT_EQ(Outcome(FormatToBuffer(four_, 4, nullptr)), "-1||");
}

}  // namespace
}  // namespace cirrolink
