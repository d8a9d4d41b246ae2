/*
 * Checks how the server name is cut from a site address, how the mark of a discarded check-out is
 * used up, and that the prompt abandons an open when the item's state is unknown.
 */
#include "sharepoint_ui/check_out_prompt.h"

#include "sharepoint_ui/check_out_state.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

TEST(ServerNameTest, IsTheHostOfTheSiteAddress) {
  EXPECT_EQ(ServerNameOf("https://example.sharepoint.com/sites/Team"), "example.sharepoint.com");
  EXPECT_EQ(ServerNameOf("https://example.sharepoint.com"), "example.sharepoint.com");
  // From here on there is no host to find: nothing follows the scheme, or the scheme is missing.
  // The result is then empty.
  EXPECT_EQ(ServerNameOf("https://"), "");
  EXPECT_EQ(ServerNameOf("example.sharepoint.com/sites"), "");
  EXPECT_EQ(ServerNameOf("ab"), "");
}

TEST(DiscardedCheckOutTest, IsConsumedOnce) {
  MarkCheckOutDiscarded("item");
  EXPECT_TRUE(IsCheckOutDiscarded("item"));
  // The first call removes the mark, so none is left for the id "item", which the prompt test
  // below uses too.
  EXPECT_TRUE(ConsumeCheckOutDiscarded("item"));
  EXPECT_FALSE(ConsumeCheckOutDiscarded("item"));
  EXPECT_FALSE(IsCheckOutDiscarded("other"));
}

using CheckOutPromptTest = StartedHostTest;

TEST_F(CheckOutPromptTest, WithoutTheItemsStateTheOpenIsAbandoned) {
  const TPStoragePathname path =
      MakeSharedPathData("sharepoint", "account", AssetURI({.id = "item", .parent_id = "root"}));
  // Attempt turns the error that leaves the prompt into a code that can be compared.
  EXPECT_EQ(host::Attempt([&] { PromptSharePointCheckOut(*path, nullptr, nullptr); }),
            velmora::kFileErrorOpenAbandoned);
  ASSERT_EQ(host().alerts().shown.size(), 1u);
  EXPECT_THAT(host().alerts().shown[0].message, testing::StartsWith("The URL you have provided"));
  EXPECT_THAT(host().journal().analytics,
              testing::Contains(standin::AnalyticsEvent{
                  "sharepoint", "FileOpen::CheckOutStateNotFound", "alertShown"}));
}

}  // namespace
}  // namespace cirrolink
