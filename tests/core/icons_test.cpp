#include "core/messages/icons.h"

#include "platform/platform.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::StartsWith;

// That no icon outlives the unload is the fixture's check.
class IconsTest : public StartedHostTest {
 protected:
  const standin::Icon& IconOf(const char* name) { return host().icons().Get(GetIconByName(name)); }

  static std::string_view Image(const char* name) {
    // Throws when the resource is missing, so a mistyped name fails the test instead of comparing
    // against nothing.
    return platform::FindModuleResource(platform::OwnModule(), velmora::kResourceTypeImage, name)
        .value();
  }
};

TEST_F(IconsTest, AnyStateNamesAllThatExist) {
  // The name given for one state brings in its siblings. The numbers count the images that exist,
  // not the states: "searchH.png" is image 2, but "toolH.png" is image 1 because there is no
  // "toolD.png".
  EXPECT_THAT(IconOf("searchH.png").images,
              ElementsAre(Pair(0, Image("searchN.png")), Pair(1, Image("searchD.png")),
                          Pair(2, Image("searchH.png"))));
  EXPECT_THAT(IconOf("toolN.png").images,
              ElementsAre(Pair(0, Image("toolN.png")), Pair(1, Image("toolH.png"))));
  EXPECT_THAT(IconOf("cloud.png").images, ElementsAre(Pair(0, StartsWith("\x89PNG"))));
  EXPECT_FALSE(IconOf("cloud.png").is_bundle);
}

TEST_F(IconsTest, ABundleIsOneImage) {
  EXPECT_TRUE(IconOf("packN.bundle").is_bundle);
  EXPECT_THAT(IconOf("packN.bundle").images, ElementsAre(Pair(0, Image("searchN.png"))));
}

TEST_F(IconsTest, SomeNamesHaveNoIcon) {
  // The name is 250 + 5 = 255 characters and still finds its resource, which is empty; one
  // character more gives no icon.
  const std::string longest = std::string(250, 'x') + "N.png";
  const std::string too_long = "x" + longest;
  for (const char* name : {"", ".png", "missing.png", "Q12_scanN.pdf", too_long.c_str()}) {
    EXPECT_EQ(GetIconByName(name), nullptr) << name;
  }
  EXPECT_EQ(GetIconByName(nullptr), nullptr);
  EXPECT_THAT(IconOf(longest.c_str()).images, ElementsAre(Pair(0, "")));
}

TEST_F(IconsTest, AnIconIsMadeOnceButAnErrorIsNotKept) {
  // The first image's stream opens and the second fails, so the icon is abandoned halfway. The
  // null result must not be remembered, or the next request would fail as well.
  host().faults().Fail("OpenMemoryStream", {.nth = 2});
  EXPECT_EQ(GetIconByName("searchN.png"), nullptr);

  const velmora::HostIcon icon = GetIconByName("searchN.png");
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(GetIconByName("searchN.png"), icon);
  // Neither the failed request nor the repeated one adds a call.
  EXPECT_EQ(host().faults().calls("CreateIconBundle"), 1);
}

}  // namespace
}  // namespace cirrolink
