#include "standin/http/url.h"

#include <gtest/gtest.h>

namespace standin::http {
namespace {

// Host and services share this function, so only an outside value can show it wrong.
TEST(StandinUrl, PkceChallengeIsThatOfRfc7636) {
  EXPECT_EQ(PkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(StandinUrl, RefusesWhatAServerWouldRefuse) {
  EXPECT_FALSE(Url::Parse("https://host/a b"));
  EXPECT_FALSE(Url::Parse("https://host/\xC3\xA9"));
  EXPECT_FALSE(Decode("100%"));
  EXPECT_FALSE(Decode("%zz"));
  EXPECT_EQ(DecodeForm("a=1+%2B&b="), (Form{{"a", "1 +"}, {"b", ""}}));
}

}  // namespace
}  // namespace standin::http
