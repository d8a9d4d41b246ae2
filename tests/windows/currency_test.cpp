// Amounts as Windows writes them. Wine groups the digits of large amounts wrongly, so no amount
// here is large enough to have groups.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace cirrolink::platform {
namespace {

using testing::AnyOf;
using testing::Eq;
using testing::Optional;

constexpr std::uint32_t kEnglishUs = 1033;
constexpr std::uint32_t kEnglishUk = 2057;
constexpr std::uint32_t kGerman = 1031;

TEST(CurrencyTest, WritesAnAmountAsItsLocaleDoes) {
  EXPECT_THAT(FormatCurrency(kEnglishUs, "0"), Optional(Eq("$0.00")));
  EXPECT_THAT(FormatCurrency(kEnglishUs, "12.345"), Optional(Eq("$12.35")));
  EXPECT_THAT(FormatCurrency(kEnglishUk, "3.5"), Optional(Eq("£3.50")));
  EXPECT_THAT(FormatCurrency(kGerman, "-5"), Optional(Eq("-5,00 €")));
  // Older systems put a negative amount of dollars in parentheses.
  EXPECT_THAT(FormatCurrency(kEnglishUs, "-5"), Optional(AnyOf("($5.00)", "-$5.00")));
}

TEST(CurrencyTest, WritesNothingForWhatIsNoNumber) {
  for (const char* number : {"", "twelve", "1e3", "5 $", "\xff"}) {
    EXPECT_EQ(FormatCurrency(kEnglishUs, number), std::nullopt) << number;
  }
}

}  // namespace
}  // namespace cirrolink::platform
