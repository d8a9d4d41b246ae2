/*
 * Checks string helpers that accept both plain zero-terminated text and big-endian 16-bit text
 * marked by the bytes FE FF, then the mapping from the host's language to a locale tag. The tests
 * run in a started host because bad arguments and failed allocations are raised through it.
 */
#include "core/text/host_strings.h"

#include <limits>

#include "core/text/locale.h"
#include "host/protected.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

// The literal's own terminator completes the zero unit.
constexpr char kWideAB[] = "\xFE\xFF\0A\0B\0";
constexpr char kWideAE[] = "\xFE\xFF\0A\0\xE9\0";

using HostStringsTest = StartedHostTest;

TEST_F(HostStringsTest, AZeroByteDoesNotEndASixteenBitString) {
  // The length is in bytes and counts the mark: 2 for the mark and 2 for each of the two units,
  // without the terminator.
  EXPECT_EQ(StringLengthUcsAware(kWideAB), 6);
  EXPECT_EQ(CompareStringsUcsAware(kWideAB, kWideAE), -1);
  EXPECT_EQ(CompareStringsNUcsAware(kWideAE, kWideAB, 4), 0);
  // The sixth byte decides, 0xE9 against 0x42. The bytes must compare as unsigned, since 0xE9
  // would be negative as a signed char.
  EXPECT_EQ(CompareStringsNUcsAware(kWideAE, kWideAB, 6), 1);
  EXPECT_LT(CompareStringsUcsAware("abc", kWideAB), 0);
  EXPECT_EQ(CompareStringsUcsAware(HostStrDupUcsAware(kWideAE).get(), kWideAE), 0);
  // A single FE is not a complete mark, so it is copied as plain text.
  EXPECT_STREQ(HostStrDupUcsAware("\xFE").get(), "\xFE");
}

TEST_F(HostStringsTest, AMissingArgumentRaises) {
  host().faults().Fail("Allocate");
  // A length of zero is refused like a null pointer, and a failed allocation ends in the same
  // error code.
  const std::function<void()> calls[] = {
      [] { CompareStringsUcsAware("a", nullptr); },
      [] { CompareStringsNUcsAware("a", "a", 0); },
      [] { CheckedStrStr(nullptr, "a"); },
      [] { CheckedAtoi(nullptr); },
      [] { HostStrDupUcsAware("no memory for the copy"); },
  };
  for (const auto& call : calls) {
    EXPECT_EQ(host::Attempt(call), velmora::kErrorBadArgument) << &call - calls;
  }
}

TEST_F(HostStringsTest, AtoiSaturates) {
  // The value is 2^32 + 1, which would wrap to 1 in 32 bits.
  EXPECT_EQ(CheckedAtoi("4294967297"), std::numeric_limits<std::int32_t>::max());
}

using LocaleTest = StartedHostTest;

TEST_F(LocaleTest, TheTagGoesByTheThreeLetterCode) {
  host().settings().language = "NOR";
  EXPECT_EQ(GetLocaleTag(), "nb-NO");
  EXPECT_EQ(GetHostLanguageCode(velmora::LocaleFormat::kTag), "en-US");
  host().settings().language = "XYZ";
  EXPECT_EQ(GetLocaleTag(), "");
}

}  // namespace
}  // namespace cirrolink
