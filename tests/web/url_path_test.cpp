/*
 * Pins down how text becomes part of a URL, with tables of input and expected output. EncodeId and
 * EncodeName take one segment and escape its slashes and percent signs, whereas AppendEncodedPath
 * takes a whole path and keeps both where they have a meaning.
 */
#include "web/url_path.h"

#include <gtest/gtest.h>

#include "host/protected.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

struct Case {
  std::string_view input;
  std::string_view expected;
};

using UrlPathTest = StartedHostTest;

TEST_F(UrlPathTest, AnIdKeepsItsPunctuationButNeverChangesTheUrl) {
  // A percent sign is always escaped here, so "a%20b" becomes "a%2520b" and decodes to the same
  // text again. "..a" passes because only a whole segment of dots is special.
  const Case cases[] = {
      {"b!Xy-_0aZ", "b!Xy-_0aZ"},
      {"4F2A9C01D7E35B68!101", "4F2A9C01D7E35B68!101"},
      {"example.sharepoint.com,1f2e,3d4c", "example.sharepoint.com,1f2e,3d4c"},
      {"0", "0"},
      {"a/b\\c", "a%2Fb%5Cc"},
      {"a?b#c", "a%3Fb%23c"},
      {"a b\t\n", "a%20b%09%0A"},
      {"50%", "50%25"},
      {"a%20b", "a%2520b"},
      {"..a", "..a"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(EncodeId(input), expected) << input;
}

TEST_F(UrlPathTest, ANameIsEncodedSoThatTheServiceReadsBackTheSameBytes) {
  // Bytes are escaped, not characters: "é" is two bytes in UTF-8 and gives "%C3%A9".
  const Case cases[] = {
      {"a%20b.pdf", "a%2520b.pdf"},
      {"Ré sumé (1).pdf", "R%C3%A9%20sum%C3%A9%20(1).pdf"},
      {"a~b@c#d", "a%7Eb%40c%23d"},
      {"[x]+y,z!", "[x]+y,z!"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(EncodeName(input), expected) << input;
}

TEST_F(UrlPathTest, DotSegmentsAreRefused) {
  for (const std::string_view segment : {".", ".."}) {
    EXPECT_EQ(host::Attempt([&] { EncodeId(segment); }), velmora::kErrorBadArgument);
    EXPECT_EQ(host::Attempt([&] { EncodeName(segment); }), velmora::kErrorBadArgument);
  }
}

TEST_F(UrlPathTest, APathKeepsItsSlashesAndItsEscapes) {
  // "%41" is a full escape and stays; "%4" lacks its second digit, so its percent sign becomes
  // "%25". Just one leading slash is dropped, as the base already ends in one: "//a" leaves "/a".
  const Case cases[] = {
      {"a/b x", "a/b%20x"},
      {"/a/b", "a/b"},
      {"//a", "/a"},
      {"a//b", "a//b"},
      {"a/", "a/"},
      {"", ""},
      {"%41/%4/%zz", "%41/%254/%25zz"},
      {"é~@([", "%C3%A9%7E%40(["},
  };
  for (const auto& [input, expected] : cases) {
    std::string url = "https://x.test/";
    AppendEncodedPath(url, input);
    EXPECT_EQ(url, "https://x.test/" + std::string(expected)) << input;
  }
  EXPECT_EQ(WithSlash("https://x.test"), "https://x.test/");
  EXPECT_EQ(WithSlash("https://x.test/"), "https://x.test/");
  EXPECT_EQ(WithSlash(""), "");
}

}  // namespace
}  // namespace cirrolink
