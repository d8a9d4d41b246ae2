// The item operations with which the host keeps shared reviews in a SharePoint site, through the
// built module as the host calls them.

#include <gmock/gmock.h>

#include <fstream>

#include "standin/host/documents/remote_account.h"
#include "standin/host/documents/remote_file_system.h"
#include "tests/connectors/sharepoint/graph_sandbox.h"
#include "tests/support/host_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::Text;

class SharePointModuleTest : public HostTest {
 protected:
  SharePointModuleTest() {
    host().web().UseSandbox(services_.Transport());
    StartBuiltModule();
    const std::string site = standin::microsoft::kTeamSiteUrl;
    account_id_ = host().accounts().Add("sharepoint", {{"sharepointSite", Text{site}}}).value();
  }

  // Answers whether it succeeded; `parameters` holds what it told.
  bool Perform(const std::string& operation, Cabinet& parameters) {
    parameters.Put("connectorKey", std::string("sharepoint"));
    return standin::RemoteFileSystem(host()).Perform(operation, parameters) == velmora::kNoError;
  }

  static std::string String(const Cabinet& cabinet, std::string_view key) {
    return cabinet.GetStringOrText(key).value_or("");
  }

  // The order of these members matters: `library_` refers into `services_`, and `folder_url_` is
  // built from `library_`. All three are ready before the constructor's body runs.
  GraphSandbox services_{scratch() / "services"};
  standin::microsoft::Drive& library_ = services_.microsoft().Library("Shared Documents");
  const std::string folder_url_ = library_.info().web_url + "/Reviews";
  std::string account_id_;
};

// One review's life from start to end, where each step needs the one before: the folder, the file
// "r 1.pdf" in it, its move to "final.pdf", and its removal.
TEST_F(SharePointModuleTest, KeepsSharedReviewsInTheSite) {
  Cabinet resolve = {{"filePath", library_.info().web_url}};
  ASSERT_TRUE(Perform("resolveSharedReviewAccount", resolve));
  EXPECT_EQ(String(resolve, "ConnectorAccountId"), account_id_);

  Cabinet folder = {{"filePath", library_.info().web_url}, {"reviewFolderName", "Reviews"}};
  ASSERT_TRUE(Perform("ensureSharedReviewFolder", folder));
  EXPECT_EQ(folder.Get<bool>("reviewFolderCreated"), true);
  EXPECT_TRUE(library_.tree().At("Reviews").is_folder());
  // A fresh cabinet, so that `reviewFolderExists` and the ids can only come from the second call.
  // Asking for a folder that is there already succeeds and names the existing one.
  Cabinet again = {{"filePath", library_.info().web_url}, {"reviewFolderName", "Reviews"}};
  ASSERT_TRUE(Perform("ensureSharedReviewFolder", again));
  EXPECT_EQ(again.Get<bool>("reviewFolderExists"), true);
  EXPECT_EQ(String(again, "reviewFolderId"), library_.tree().At("Reviews").id);
  EXPECT_EQ(String(again, "reviewFolderDriveId"), library_.id());

  Cabinet created = {{"filePath", std::string(standin::microsoft::kTeamSiteUrl)},
                     {"reviewLibraryName", "Review Library"}};
  ASSERT_TRUE(Perform("createSharedReviewLibrary", created));
  EXPECT_NO_THROW(services_.microsoft().Library("Review Library"));
  // Creating the library a second time counts as success too, so the host may repeat the request.
  ASSERT_TRUE(Perform("createSharedReviewLibrary", created));

  const std::filesystem::path source = scratch() / "review.pdf";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the module reads the file.
  std::ofstream(source) << "%PDF review";
  // The address is encoded and the stored name is not: "r%201.pdf" becomes "r 1.pdf" in the tree.
  Cabinet put = {{"filePath", folder_url_ + "/r%201.pdf"}, {"sourceFilePath", source.string()}};
  ASSERT_TRUE(Perform("putSharedReviewFile", put));
  EXPECT_EQ(library_.tree().Read("Reviews/r 1.pdf"), "%PDF review");
  EXPECT_EQ(String(put, "reviewFileId"), library_.tree().At("Reviews/r 1.pdf").id);

  Cabinet check = {{"filePath", folder_url_ + "/r%201.pdf"}};
  ASSERT_TRUE(Perform("checkSharedReviewLocation", check));
  EXPECT_EQ(String(check, "srLocationId"), library_.tree().At("Reviews/r 1.pdf").id);
  EXPECT_EQ(String(check, "srLocationDriveId"), library_.id());

  {
    // The host asks this with a path of the file system, whichever it is.
    const auto document =
        standin::RemoteAccount(host(), "sharepoint", account_id_).Resolve("/Shared Documents");
    ASSERT_TRUE(document);
    // This call goes to the document and not through the fixture's Perform, so the connector's key
    // has to be given here. The answer comes back under the operation's own name.
    Cabinet mime = {{"connectorKey", std::string("sharepoint")},
                    {"filePath", folder_url_ + "/r%201.pdf"}};
    ASSERT_EQ(document->Perform("getDocumentMimeType", mime), velmora::kNoError);
    EXPECT_EQ(String(mime, "getDocumentMimeType"), "application/pdf");
  }

  // Changes folder and name in one step, from "Reviews/r 1.pdf" to "final.pdf" at the top of the
  // library.
  Cabinet move = {{"filePath", folder_url_ + "/r%201.pdf"},
                  {"destParentPath", library_.info().web_url},
                  {"newName", "final.pdf"}};
  ASSERT_TRUE(Perform("moveSharedReviewItem", move));
  EXPECT_EQ(library_.tree().Read("final.pdf"), "%PDF review");

  Cabinet token = {{"filePath", library_.info().web_url}};
  ASSERT_TRUE(Perform("getSharedReviewGraphToken", token));
  EXPECT_FALSE(String(token, "graphAccessToken").empty());

  Cabinet remove = {{"filePath", library_.info().web_url + "/final.pdf"}};
  ASSERT_TRUE(Perform("deleteSharedReviewItem", remove));
  EXPECT_EQ(library_.tree().Read("final.pdf"), std::nullopt);
  // The item is gone by now, so deleting it again and checking its location both fail, unlike the
  // repeated creations above.
  EXPECT_FALSE(Perform("deleteSharedReviewItem", remove));
  EXPECT_FALSE(Perform("checkSharedReviewLocation", remove));
}

// The host sends the token it is given to the address it named; only https may carry it.
TEST_F(SharePointModuleTest, TheGraphTokenIsHandedOnlyForAnHttpsAddressOfTheSite) {
  // Starts after the scheme, so that the cases differ in nothing else. "HTTPS:" is accepted too,
  // since the case of a scheme does not matter.
  const std::string path = "//example.sharepoint.com/sites/Team/Shared%20Documents";
  const struct {
    std::string address;
    bool handed;
  } cases[] = {
      {"https:" + path, true}, {"HTTPS:" + path, true}, {"http:" + path, false},
      {"ftp:" + path, false},  {"ws:" + path, false},   {"wss:" + path, false},
      {"file:" + path, false},
  };
  for (const auto& [address, handed] : cases) {
    SCOPED_TRACE(address);
    Cabinet token = {{"filePath", address}};
    EXPECT_EQ(Perform("getSharedReviewGraphToken", token), handed);
    // A refusal has to leave the token out of the answers as well, and not merely report failure.
    EXPECT_EQ(String(token, "graphAccessToken").empty(), !handed);
    // No account serves an address that its token may not go to.
    EXPECT_EQ(token.Get<bool>("srAccountResolved"), handed);
  }
}

// A site's home page, as a browser shows it, stands for the site.
TEST_F(SharePointModuleTest, AddsTheSitesAccountFromItsHomePage) {
  const std::string site = standin::microsoft::kTeamSiteUrl;
  for (const char* page :
       {"/SitePages/CollabHome.aspx", "/SitePages/Home.aspx", "/SitePages/Home.aspx?web=1"}) {
    SCOPED_TRACE(page);
    // Each round adds one more account for the same site, told apart by a display name taken from
    // the page.
    const auto id = host().accounts().Add("sharepoint", {{"sharepointSite", Text{site + page}},
                                                         {"connectorDisplayName", Text{page}}});
    ASSERT_TRUE(id);
    const auto root = standin::RemoteAccount(host(), "sharepoint", *id).Root();
    ASSERT_TRUE(root) << standin::Describe(root.error());
    // The root lists the site's libraries, which shows that the page's path and query were dropped
    // from the address.
    EXPECT_THAT(*root->ListNames(),
                testing::UnorderedElementsAre("Shared Documents/", "Contracts/"));
  }
}

}  // namespace
}  // namespace cirrolink
