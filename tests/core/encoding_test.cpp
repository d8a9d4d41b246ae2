/*
 * Pins down which bytes each percent encoder leaves alone, how the two decoders treat odd input,
 * and that encoding followed by decoding gives back the same bytes. Sharing ids are checked as
 * base64url text behind a "u!" prefix.
 */
#include "core/text/encoding.h"

#include <gtest/gtest.h>

namespace cirrolink {
namespace {

using namespace std::string_literals;

TEST(Encoding, EachEncoderHasItsOwnSet) {
  // Holds a valid escape, "%2f", and a broken one, "%2%", because some encoders keep the former
  // and escape the percent sign of the latter.
  constexpr std::string_view kText = "aZ9 /~[+]#é%2f%2%";
  EXPECT_EQ(UrlEncode(kText), "aZ9%20%2F~%5B%2B%5D%23%C3%A9%252f%252%25");
  EXPECT_EQ(UrlEncode(kText, "/+"), "aZ9%20/~%5B+%5D%23%C3%A9%252f%252%25");
  EXPECT_EQ(PercentEncodeDefault(kText), "aZ9%20%2F%7E[+]%23%C3%A9%2f%252%25");
  EXPECT_EQ(PercentEncodeName(kText), "aZ9%20%2F%7E[+]%23%C3%A9%252f%252%25");
  EXPECT_EQ(PercentEncode(kText, PercentMode::kMinimal), "aZ9%20/~[+]%23é%2f%252%25");
}

TEST(Encoding, DecodersDifferOnPlusAndMalformedEscapes) {
  constexpr std::string_view kText = "a+b%2f%C3%A9%9z%z9%4";
  // UrlDecode takes the hex digits it can get: "%9z" becomes byte 9 and "%z9" byte 0, while the
  // cut-off "%4" stays. The s suffix keeps the zero byte in the expected string.
  EXPECT_EQ(UrlDecode(kText), "a b/é\t\0%4"s);
  EXPECT_EQ(PercentDecode(kText), "a+b/é%9z%z9%4");
}

TEST(Encoding, EveryByteSurvivesTheRoundTrip) {
  // The leading "%41" must come back as three characters and not as "A".
  std::string bytes = "%41";
  for (int byte = 0; byte < 256; ++byte) {
    bytes += static_cast<char>(byte);
    ASSERT_EQ(UrlDecode(UrlEncode(bytes)), bytes);
    ASSERT_EQ(PercentDecode(PercentEncodeName(bytes)), bytes);
    ASSERT_EQ(Base64UrlDecode(MakeSharingId(bytes).substr(2)), bytes);
  }
}

TEST(Encoding, Base64UrlDecodeTakesAnyText) {
  // Padding is skipped wherever it stands, and a lone last digit gives no byte. Foreign characters
  // count as zero, so "*\xFF*B" reads as the digits 0, 0, 0, 1.
  const std::pair<std::string_view, std::string> cases[] = {
      {"", ""},
      {"QQ", "A"},
      {"QQ==", "A"},
      {"-_-_", "\xFB\xFF\xBF"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"QUJDR", "ABC"},
      {"====QUI", "AB"},
      {"*\xFF*B", "\0\0\1"s},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(Base64UrlDecode(text), bytes) << text;
}

TEST(Encoding, SharingIdIsUnpaddedBase64Url) {
  EXPECT_EQ(MakeSharingId(""), "u!");
  EXPECT_EQ(MakeSharingId(">>>???A"), "u!Pj4-Pz8_QQ");
}

}  // namespace
}  // namespace cirrolink
