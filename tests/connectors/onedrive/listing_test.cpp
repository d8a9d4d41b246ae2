/*
 * Tests how a folder's children are gathered when the service hands them out in pages, in which
 * order they are asked for, and what a damaged page does to the result. The constructor fills the
 * drive with five items and sets a page size of two, so a full listing has to follow links.
 * ListingTest runs with and without the host's paging, while PagedListingTest covers the sort
 * orders with paging on.
 */
#include "host/protected.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct ListingCase {
  Generation generation;
  bool by_pages;  // The host's metadata cache.
};

class ListingTest : public OneDriveTest, public testing::WithParamInterface<ListingCase> {
 protected:
  // Paging goes through the base constructor because the host settles it at the start; setting it
  // in this body would be too late.
  ListingTest() : OneDriveTest({.metadata_cache = GetParam().by_pages}) {
    Use(GetParam().generation);
    // The names are neither sorted nor all in lower case, so the service's own order, a byte order
    // and an alphabetical order can be told apart.
    for (const char* name : {"c.pdf", "B.pdf", "a.pdf", "e.pdf"}) Tree().Put(name, name);
    Tree().MakeFolder("D");
    id_ = AddAccount();
    services_.SetPageSize(2);
  }

  // Dereferences the result unchecked, so it suits only listings that must succeed. Those that
  // should fail call ListNames themselves.
  std::vector<std::string> List(const standin::ListOptions& options = {}) {
    services_.ClearLog();
    return *Account(id_).Root()->ListNames(options);
  }

  std::string id_;
};

TEST_P(ListingTest, ListsEveryPage) {
  EXPECT_THAT(List(), ElementsAre("c.pdf", "B.pdf", "a.pdf", "e.pdf", "D/"));
  // Five items in pages of two take three requests: 2, 2 and 1.
  EXPECT_EQ(services_.Log().size(), 3u);
}

TEST_P(ListingTest, FollowsTheLinkOfAnItemsExpandedChildren) {
  const AuthInfoPtr auth = Auth(id_);
  AssetMetadataPtr root;
  ASSERT_EQ(host::Protected(StorageResult::Cancelled,
                            [&] {
                              return Connector().GetMetadata(auth, *Connector().GetRootUri(auth),
                                                             root, /*want_listing=*/false);
                            }),
            StorageResult::Success);
  EXPECT_TRUE(root->GetItemProps().is_folder);
  EXPECT_THAT(services_.Log().back().url, testing::EndsWith("/items/root?$expand=children"));

  std::vector<std::string> names;
  // The children past the first page are fetched by GetChild itself. The end is a Success without
  // metadata, so it must be told apart from a failure, which stops the test.
  for (std::uint32_t i = 0;; ++i) {
    const ChildResult child = host::Protected(
        ChildResult(), [&] { return root->GetChild(i, auth, /*fetch_next=*/true); });
    ASSERT_EQ(child.result, StorageResult::Success);
    if (!child.metadata) break;
    names.push_back(child.metadata->GetItemName());
  }
  EXPECT_THAT(names, ElementsAre("c.pdf", "B.pdf", "a.pdf", "e.pdf", "D"));
}

// Only a host that takes pages asks for an order.
using PagedListingTest = ListingTest;

// The alias is a suite name of its own, which lets these tests be instantiated with by_pages true
// only.
TEST_P(PagedListingTest, OrdersAsTheHostAsks) {
  const std::tuple<const char*, const char*, const char*> kOrders[] = {
      {"none", "ascending", "/children"},
      {"name", "ascending", "/children?$orderby=name%20asc"},
      {"name", "descending", "/children?$orderby=name%20desc"},
  };
  for (const auto& [field, direction, ending] : kOrders) {
    const auto names = List({.sort_field = field, .sort_order = direction});
    // Only the first request is checked, as the later ones follow the links that the service
    // gives.
    EXPECT_THAT(services_.Log().front().url, testing::EndsWith(ending)) << field;
    EXPECT_EQ(names.size(), 5u);
    if (std::string(field) == "name") {
      // "a.pdf" comes before "B.pdf" here, so case is ignored; by bytes the capital would come
      // first.
      EXPECT_EQ(names.front(), std::string(direction) == "ascending" ? "a.pdf" : "e.pdf");
    }
  }

  for (const char* field : {"date", "modified"}) {
    // With an empty order the date fields sort newest first.
    List({.sort_field = field, .sort_order = ""});
    EXPECT_THAT(services_.Log().front().url,
                testing::EndsWith("/children?$orderby=lastModifiedDateTime%20desc"));
  }
  // A field that is no field of the service stays inside its parameter.
  services_.ClearLog();
  EXPECT_FALSE(Account(id_).Root()->ListNames({.sort_field = "name&$top=1 "}));
  // The escapes are & as %26, $ as %24, = as %3D and the trailing space as %20. The second %20 is
  // the separator before asc.
  EXPECT_THAT(services_.Log().front().url, HasSubstr("$orderby=name%26%24top%3D1%20%20asc"));
}

TEST_P(ListingTest, APageThatComesGarbledFailsTheListing) {
  // The fault hits a page after the first, when some names are already there. The listing must
  // fail as a whole and not pass off a part as complete.
  services_.InjectAt(2, standin::fault::Garble());
  EXPECT_FALSE(Account(id_).Root()->ListNames());
  services_.ClearFaults();
  EXPECT_EQ(List().size(), 5u);
}

// The suffix keeps the two kPersonalGraph cases apart, as PersonalGraph and PersonalGraphByPages.
std::string NameOf(const testing::TestParamInfo<ListingCase>& info) {
  return std::string(info.param.generation.name) + (info.param.by_pages ? "ByPages" : "");
}

INSTANTIATE_TEST_SUITE_P(, ListingTest,
                         testing::Values(ListingCase{kPersonalGraph, false},
                                         ListingCase{kPersonalGraph, true},
                                         ListingCase{kBusinessV1, true}),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(, PagedListingTest,
                         testing::Values(ListingCase{kPersonalGraph, true},
                                         ListingCase{kBusinessV1, true}),
                         NameOf);

}  // namespace
}  // namespace cirrolink
