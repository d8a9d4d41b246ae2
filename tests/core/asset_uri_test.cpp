/*
 * Checks that an asset URI keeps its text through parsing and that the parts it was built from
 * come back. The first test runs a table of texts one way and its parts the other way, so a row
 * ties both directions together. The second test derives parents and children from one item and
 * compares whole URIs, drive id included.
 */
#include "core/storage/asset_uri.h"

#include <gtest/gtest.h>

namespace cirrolink {
namespace {

using Parts = AssetURI::Parts;

TEST(AssetUri, ItsTextTravelsAndParsesBack) {
  struct Case {
    std::string text;
    Parts parts;
    bool built_alike = true;  // The parts make the same text.
  };
  const Case cases[] = {
      {"/folder/p/i/n/", {.id = "i", .parent_id = "p", .name = "n", .is_folder = true}},
      {"/file/p//n.pdf/", {.parent_id = "p", .name = "n.pdf"}},
      {"/file/p/i/a.pdf/d", {.id = "i", .parent_id = "p", .name = "a.pdf", .drive_id = "d"}},
      {"/file", {}, false},
      {"/file/p/i/n", {.id = "i", .parent_id = "p", .name = "n"}, false},
      // A name with "/" in it, as Google Drive allows: the last segment is the drive id.
      {"/file/p/i/a/b/c.pdf/d",
       {.id = "i", .parent_id = "p", .name = "a/b/c.pdf", .drive_id = "d"}},
      {"/file/p/i/a/b/", {.id = "i", .parent_id = "p", .name = "a/b"}},
  };
  for (const auto& [text, parts, built_alike] : cases) {
    SCOPED_TRACE(text);
    const AssetURI parsed = AssetURI::ConstructFromText(text);
    EXPECT_EQ(parsed.ToString(), text);
    EXPECT_EQ(Parts({parsed.GetId(), parsed.GetParentId(), parsed.GetName(), parsed.GetDriveId(),
                     parsed.IsFolder()}),
              parts);
    // For "/file/p/i/n" the parts build "/file/p/i/n/", because an empty drive id still gets its
    // slash; the parsed URI nevertheless gives back the shorter text it was read from.
    EXPECT_EQ(AssetURI(parts).ToString() == text, built_alike);
  }
}

TEST(AssetUri, KnowsItsParentAndMakesChildren) {
  const AssetURI item({.id = "i", .parent_id = "p", .name = "n", .drive_id = "d"});
  // The parent is a folder known by its id and drive alone: its own name and parent are left
  // empty.
  EXPECT_EQ(item.GetParent(), AssetURI({.id = "p", .drive_id = "d", .is_folder = true}));
  EXPECT_EQ(item.GetChild("c", true),
            AssetURI({.parent_id = "i", .name = "c", .drive_id = "d", .is_folder = true}));
  EXPECT_FALSE(item.GetChild("", false));
  EXPECT_FALSE(AssetURI({.id = "i"}).GetParent());
  // An item without an id cannot be named as a parent, so it makes no child.
  EXPECT_FALSE(AssetURI({.parent_id = "p", .name = "n"}).GetChild("c", false));
  EXPECT_NE(item, AssetURI({.id = "i", .parent_id = "p", .name = "n", .drive_id = "e"}));
}

}  // namespace
}  // namespace cirrolink
