/*
 * Runs tables of SharePoint addresses through the functions that take them apart into site path,
 * library and folder, and checks the lookup of a single query parameter. The functions get nothing
 * but strings and a site type, so no service or fixture is involved.
 */
#include "connectors/sharepoint/address_rules.h"

#include <gtest/gtest.h>

namespace cirrolink {
namespace {

const std::string kTeam = "https://example.sharepoint.com/sites/Team";
const std::string kRoot = "https://example.sharepoint.com";
const std::string kView = "/Shared%20Documents/Forms/AllItems.aspx";

// One address and its expected parts. An empty `library` means that the address names a site
// alone, or is not understood.
struct AddressCase {
  std::string url;
  SiteUrlType type;
  std::string site_path;
  std::string library;  // As LibraryUrlOf answers it, after the origin.
  std::string folder;
};

TEST(SharePointAddressTest, SplitsAddressesAsBrowsersShowThem) {
  const auto kSite = SiteUrlType::kSite;
  const auto kRootSite = SiteUrlType::kRootSite;
  // The folder is what is left of `id` once the library's path is taken off: "/sites/Team/Shared
  // Documents/F1" gives "F1". When a file is selected, `parent` decides instead of `id`. A path is
  // decoded once, so "%2520" becomes "%20" and not a space, and a "+" in a path stays. The last
  // address has no scheme and yields nothing.
  const AddressCase kCases[] = {
      {kTeam, kSite, "/sites/Team", "", ""},
      {kTeam + "/", kSite, "/sites/Team", "", ""},
      {kTeam + "?web=1&x=/a/b", kSite, "/sites/Team", "", ""},
      {kTeam + "/SitePages/CollabHome.aspx", kSite, "/sites/Team", "", ""},
      {kTeam + "/sitepages/collabhome.aspx?p=1", kSite, "/sites/Team", "", ""},
      {kTeam + "/SitePages/Home.aspx?web=1", kSite, "/sites/Team", "", ""},
      {kTeam + kView, kSite, "/sites/Team", "/sites/Team/Shared Documents", ""},
      {kTeam + kView + "?viewid=%7B1%7D", kSite, "/sites/Team", "/sites/Team/Shared Documents", ""},
      {kTeam + "/Shared%20Documents/forms/allitems.aspx", kSite, "/sites/Team",
       "/sites/Team/Shared Documents", ""},
      {kTeam + kView + "?id=%2Fsites%2FTeam%2FShared%20Documents%2FMy%20Folder%2FC%2B%2B&viewid=1",
       kSite, "/sites/Team", "/sites/Team/Shared Documents", "My Folder/C++"},
      {kTeam + kView + "?viewid=1&id=%2Fsites%2FTeam%2FShared%20Documents%2FF1", kSite,
       "/sites/Team", "/sites/Team/Shared Documents", "F1"},
      {kTeam + kView +
           "?id=%2Fsites%2FTeam%2FShared%20Documents%2FF1%2Fa.pdf"
           "&parent=%2Fsites%2FTeam%2FShared%20Documents%2FF1",
       kSite, "/sites/Team", "/sites/Team/Shared Documents", "F1"},
      {kTeam + kView +
           "?id=%2Fsites%2FTeam%2FShared%20Documents%2Fa.pdf"
           "&parent=%2Fsites%2FTeam%2FShared%20Documents",
       kSite, "/sites/Team", "/sites/Team/Shared Documents", ""},
      {kTeam + kView + "?viewid=%2Fsites%2FTeam%2FShared%20Documents%2FF1", kSite, "/sites/Team",
       "/sites/Team/Shared Documents", ""},
      {kTeam + "/Shared%20Documents/My%2520Folder/", kSite, "/sites/Team",
       "/sites/Team/Shared Documents", "My%20Folder"},
      {kTeam + "/Team/Sub", kSite, "/sites/Team", "/sites/Team/Team", "Sub"},
      {kRoot + kView + "?id=%2FShared%20Documents%2FC%2B%2B", kRootSite, "", "/Shared Documents",
       "C++"},
      {kRoot + "/Shared%20Documents/C++", kRootSite, "", "/Shared Documents", "C++"},
      {kRoot + "/Shared%20Documents", kRootSite, "", "/Shared Documents", ""},
      {kRoot, kRootSite, "", "", ""},
      {"example.sharepoint.com/sites/Team", kSite, "", "", ""},
  };
  for (const AddressCase& test : kCases) {
    SCOPED_TRACE(test.url);
    EXPECT_EQ(SplitUrlPath(test.url, test.type), test.site_path);
    const std::string library = LibraryUrlOf(test.url, test.type);
    // A case without a library expects an empty string, not the bare origin. Otherwise the answer
    // is the decoded form, with a space where the address has "%20".
    EXPECT_EQ(library, test.library.empty() ? "" : kRoot + test.library);
    EXPECT_EQ(NormalizeSharePointUrl(test.url, test.type).empty(), test.library.empty());
    EXPECT_EQ(ParseViewUrlFolder(test.url, test.type), test.folder);
  }
}

TEST(SharePointAddressTest, ReadsAQueryParameterOfExactlyItsName) {
  // "id" also occurs at the end of "viewid", and "d" at the end of "id", so a search for a mere
  // substring would give wrong answers. A "+" in a value reads as a space.
  const std::string url = "https://h/p?viewid=a&id=%2Fx+y&e=";
  EXPECT_EQ(QueryValue(url, "id"), "/x y");
  EXPECT_EQ(QueryValue(url, "viewid"), "a");
  // A parameter that is present but empty gives an empty string, and only a missing one gives
  // nullopt.
  EXPECT_EQ(QueryValue(url, "e"), "");
  EXPECT_EQ(QueryValue(url, "d"), std::nullopt);
  EXPECT_EQ(QueryValue("https://h/p#id=1", "id"), std::nullopt);
}

}  // namespace
}  // namespace cirrolink
