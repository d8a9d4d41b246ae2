// Folder listings whose pages go wrong: none of them may pass for the end of the folder.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using testing::SizeIs;

// Each test runs twice, with the metadata cache on and off, as GetParam() says, since a listing
// must come out the same either way.
class ListingTest : public DiskHostTest, public testing::WithParamInterface<bool> {
 protected:
  // Returns a bool only so that a member initializer can call it. Seven files at three to a page
  // make pages of 3, 3 and 1, so the listing has exactly three pages that can fail.
  bool Start() {
    for (int i = 0; i < 7; ++i) tree().Put("Folder/" + std::to_string(i) + ".pdf", "x");
    service().SetPageSize(3);
    host().settings().metadata_cache = GetParam();
    StartWithDisk();
    return true;
  }

  // Members are initialized in the order of their declaration: the tree, the page size and the
  // cache setting are in place before account_ signs in.
  const bool started_ = Start();
  const standin::RemoteAccount account_ = SignIn();
};

TEST_P(ListingTest, AllPagesMakeTheListing) {
  EXPECT_THAT(*account_.Resolve("/Folder")->ListNames(), SizeIs(7));
}

TEST_P(ListingTest, APageThatFailsFailsTheListing) {
  for (const int page : {1, 2, 3}) {
    SCOPED_TRACE(page);
    const standin::RemotePath folder = *account_.Resolve("/Folder");
    // Resolving the folder may ask for pages too, so the count starts after it.
    service().ClearCounts();
    service().failing_page = page;
    EXPECT_FALSE(folder.ListNames());
    // The page that fails is counted and none is asked for after it: with page 2 failing, two are
    // served.
    EXPECT_EQ(service().pages_served(), page);
  }
  service().failing_page.reset();
  // With the cache on, this also shows that no failed attempt left a short listing behind.
  EXPECT_THAT(*account_.Resolve("/Folder")->ListNames(), SizeIs(7));
}

TEST_P(ListingTest, APageThatLinksToItselfFailsTheListing) {
  const standin::RemotePath folder = *account_.Resolve("/Folder");
  // Set once the folder is resolved, so that only ListNames() can meet the looping link.
  service().repeats_page_links = true;
  EXPECT_FALSE(folder.ListNames());
}

TEST_P(ListingTest, TheListedFolderStillExists) {
  const standin::RemotePath folder = *account_.Resolve("/Folder");
  ASSERT_TRUE(folder.ListNames());
  EXPECT_TRUE(folder.Properties()->exists);
  EXPECT_TRUE(folder.Properties()->is_folder);
  EXPECT_EQ(*folder.Name(), "Folder");
}

INSTANTIATE_TEST_SUITE_P(MetadataCache, ListingTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace cirrolink
