/*
 * Drives the whole connector against local Graph services, from adding an account to listing,
 * transfers, check-out, properties and sign-in. A test usually puts items straight into a
 * library's tree, calls UseAccount for an address, and then passes the resulting sign-in to the
 * connector. Effects are checked on both sides: in what the connector returns, and in the
 * library's tree, fields, comments or the host's alerts and analytics. The local services can also
 * limit pages, replace an answer or spoil replies, and such settings are made before the call they
 * are meant for.
 */
#include <gmock/gmock.h>

#include "connectors/sharepoint/item_metadata.h"
#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/connectors/sharepoint/sharepoint_fixture.h"

namespace cirrolink {
namespace {

using enum StorageResult;
using standin::microsoft::kColleague;
using standin::microsoft::kWorkUser;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

const std::string kView = "/Shared%20Documents/Forms/AllItems.aspx";

// Walks the listing by index until a child comes back without metadata, which marks the end. Later
// pages are fetched on the way because fetch_next is true. The end itself has to report Success,
// so a page that fails to load is not mistaken for the end of the folder.
std::vector<std::string> Names(AssetMetadata& listing, const AuthInfoPtr& auth) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0;; ++i) {
    const ChildResult child = listing.GetChild(i, auth, /*fetch_next=*/true);
    EXPECT_EQ(child.result, Success);
    if (!child.metadata) return names;
    names.push_back(child.metadata->GetItemName());
  }
}

class SharePointConnectorTest : public SharePointTest {
 protected:
  // Of the account's root folder.
  std::vector<std::string> RootNames() {
    const std::optional<AssetURI> root = connector().GetRootUri(auth_);
    AssetMetadataPtr listing;
    EXPECT_EQ(connector().GetMetadata(auth_, *root, listing, true), Success);
    // Without a listing the names are empty, so the caller's comparison reports the failure
    // instead of a null pointer ending the test.
    return listing ? Names(*listing, auth_) : std::vector<std::string>();
  }

  // Of the working copy the test writes and the host reads.
  host::TempFile LocalFile(std::string_view content) {
    host::TempFile file;
    EXPECT_EQ(host::Attempt([&] {
                file = host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
                file.Write(content);
                // Flushed so that the content is in the file before an upload reads it.
                file.Flush();
              }),
              0);
    return file;
  }

  std::string Content(const host::TempFile& file) {
    std::string content;
    EXPECT_EQ(host::Attempt([&] { content = file.ReadRange(0, file.Size()); }), 0);
    return content;
  }
};

TEST_F(SharePointConnectorTest, AddsAccountsFromEveryAddressABrowserShows) {
  documents_.tree().Put("Reports/Q1/a.pdf", "a");
  documents_.tree().Put("C++/x.pdf", "x");
  // This library is reached as "Shared Documents" in addresses, while the root site's listing
  // shows it as "Documents". Both libraries have a "C++" folder, but with different files, so a
  // listing of "x.pdf" or "r.pdf" shows which library was really opened.
  standin::microsoft::Drive& root_library = microsoft_.Library("Shared Documents", kRootSite);
  root_library.tree().Put("C++/r.pdf", "r");
  root_library.tree().Put("s.pdf", "s");

  struct Case {
    std::string address;
    SiteUrlType type;
    std::string drive_id;
    std::string folder;
    std::vector<std::string> names;
  };
  // Browsers put the folder into the "id" parameter as a path from the server's root. Decoded,
  // this is "/sites/Team/Shared Documents/Reports"; with the site and the library taken off,
  // "Reports" is left as the account's folder.
  const std::string reports = "%2Fsites%2FTeam%2FShared%20Documents%2FReports";
  // A bare site address gives no drive, and its root lists the libraries. A view without "id"
  // opens the library's top, and "id" is found before or after other parameters. A plus sign in
  // the path is a literal plus, so "C++" must not become "C" and two spaces; in the query it
  // arrives as "%2B%2B". "shared%20documents" shows that the library is found whatever its case.
  const Case kCases[] = {
      {kTeamSite, SiteUrlType::kSite, "", "", {"Shared Documents", "Contracts"}},
      {kTeamSite + kView + "?viewid=%7B0%7D",
       SiteUrlType::kSite,
       documents_.id(),
       "",
       {"Reports", "C++"}},
      {kTeamSite + kView + "?id=" + reports + "&viewid=1",
       SiteUrlType::kSite,
       documents_.id(),
       "Reports",
       {"Q1"}},
      {kTeamSite + kView + "?viewid=1&id=" + reports + "%2FQ1",
       SiteUrlType::kSite,
       documents_.id(),
       "Reports/Q1",
       {"a.pdf"}},
      {kTeamSite + "/shared%20documents/C++",
       SiteUrlType::kSite,
       documents_.id(),
       "C++",
       {"x.pdf"}},
      {kRootSite, SiteUrlType::kRootSite, "", "", {"Documents"}},
      {kRootSite + kView, SiteUrlType::kRootSite, root_library.id(), "", {"C++", "s.pdf"}},
      {kRootSite + kView + "?id=%2FShared%20Documents%2FC%2B%2B",
       SiteUrlType::kRootSite,
       root_library.id(),
       "C++",
       {"r.pdf"}},
      {kRootSite + "/Shared%20Documents/C++",
       SiteUrlType::kRootSite,
       root_library.id(),
       "C++",
       {"r.pdf"}},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.address);
    UseAccount(test.address);
    if (!auth_) continue;
    const StorageAccount& added = account();
    EXPECT_EQ(added.site_url, test.address);
    ASSERT_TRUE(added.site);
    EXPECT_EQ(added.site->url_type, test.type);
    EXPECT_EQ(added.site->drive_id, test.drive_id);
    EXPECT_EQ(added.site->relative_path, test.folder);
    // Compared without order, since the rows are about which folder became the root and not about
    // sorting.
    EXPECT_THAT(RootNames(), UnorderedElementsAreArray(test.names));
  }
  // The user does not depend on the address, so it is checked once, on the account added last.
  EXPECT_EQ(account().user_id, kWorkUser.id);
  EXPECT_EQ(account().tooltip, kWorkUser.email);
}

// Graph's "/me" of a work account carries "mail" only where the account has a mailbox; the
// address is then its principal name.
TEST_F(SharePointConnectorTest, TakesTheAddressFromMailOrElseFromThePrincipalName) {
  // The rows go down the order of preference: the mail address, then the principal name when
  // "mail" is null, then the display name when there is no principal name either.
  const std::pair<const char*, const char*> kProfiles[] = {
      {R"({"id":"u1","displayName":"Alex Rivera","mail":"alex@example.com",)"
       R"("userPrincipalName":"arivera@example.onmicrosoft.com"})",
       "alex@example.com"},
      {R"({"id":"u1","displayName":"Alex Rivera","mail":null,)"
       R"("userPrincipalName":"arivera@example.onmicrosoft.com"})",
       "arivera@example.onmicrosoft.com"},
      {R"({"id":"u1","displayName":"Alex Rivera","mail":null})", "Alex Rivera"},
  };
  for (const auto& [profile, tooltip] : kProfiles) {
    SCOPED_TRACE(profile);
    services_.ClearFaults();
    // Set before UseAccount, because the tooltip is filled from the profile while the account is
    // being added.
    services_.Answer("https://graph.microsoft.com/v1.0/me", 200, profile);
    UseAccount(kTeamSite);
    EXPECT_EQ(account().tooltip, tooltip);
  }
}

TEST_F(SharePointConnectorTest, AddsNoAccountForAnAddressThatLeadsNowhere) {
  // In turn: an unknown library, a missing folder in the path, a missing folder in "id", an
  // unknown site, and text that is no address at all.
  for (const std::string& address : {
           kTeamSite + "/Nope/Forms/AllItems.aspx",
           kTeamSite + "/Shared%20Documents/Missing",
           kTeamSite + kView + "?id=%2Fsites%2FTeam%2FShared%20Documents%2FMissing",
           std::string("https://example.sharepoint.com/sites/Nope"),
           std::string("not an address"),
       }) {
    EXPECT_EQ(AddAccount(address), std::nullopt) << address;
  }
  EXPECT_EQ(GetAccountManager().GetAccount(kSharePointKey, "x"), nullptr);
  // One alert for each of the five addresses, so no refusal goes unseen and none is reported
  // twice.
  EXPECT_THAT(host().alerts().shown, testing::SizeIs(5));
}

TEST_F(SharePointConnectorTest, NamesAConnectionAfterTheUsersChoice) {
  const auto id = AddAccount(kTeamSite, "Team A");
  ASSERT_TRUE(id);
  const StorageAccount* added = GetAccountManager().FindAccount(kSharePointKey, *id);
  // The chosen name becomes part of user_id, so for a named account this is not the plain id that
  // Graph gives the user. Code that compares the two has to allow for that.
  EXPECT_EQ(added->user_id, kWorkUser.id + "/Team A");
  EXPECT_EQ(added->label, "Team A");
}

TEST_F(SharePointConnectorTest, ListsEveryPageAndKeepsTheRootsOwnLink) {
  for (const char* name : {"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf"}) {
    documents_.tree().Put(name, name);
  }
  // Five files at two to a page make three pages: two, two and one.
  services_.SetPageSize(2);
  UseAccount(kTeamSite + kView);

  AssetMetadataPtr listing;
  ASSERT_EQ(
      connector().GetMetadata(auth_, AssetURI({.id = "root", .is_folder = true}), listing, true),
      Success);
  // The link to the next page has to survive on the root's metadata; without it the listing would
  // seem to end after "2.pdf".
  EXPECT_FALSE(listing->GetNextPageUrl().empty());
  EXPECT_EQ(listing->GetItemName(), "Team");  // The root stands for the site.

  // The host takes one page at a time, into the same object.
  const AssetMetadataPtr first_page = listing;
  // Passing the filled listing back in asks for its next page. The new page takes the place of the
  // old children, which is why child 0 is "3.pdf" afterwards and not "1.pdf".
  ASSERT_EQ(connector().GetMetadata(auth_, listing->GetUri(), listing, true), Success);
  EXPECT_EQ(listing, first_page);
  EXPECT_EQ(listing->GetChild(0, auth_, false).metadata->GetItemName(), "3.pdf");

  AssetMetadataPtr whole;
  // An empty pointer starts again from the first page, whatever page the other listing has
  // reached.
  ASSERT_EQ(connector().GetMetadata(auth_, *connector().GetRootUri(auth_), whole, true), Success);
  EXPECT_THAT(Names(*whole, auth_), ElementsAre("1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf"));
}

TEST_F(SharePointConnectorTest, AFileStatesTheQuickXorHashOfItsContent) {
  documents_.tree().Put("Reports/a.pdf", "first");
  UseAccount(kTeamSite + kView);
  // The expected hash is computed here from the same bytes, so the service's value is checked
  // against the content and not against a copied constant.
  ContentHasher quick_xor(ContentHashKind::QuickXor);
  quick_xor.Update("first");
  const ContentHash expected = quick_xor.Finish();
  EXPECT_EQ(Describe(documents_, "Reports/a.pdf")->GetContentHash(), expected);
  // A folder has no content and so no hash, which is nullopt and not the hash of nothing.
  EXPECT_EQ(Describe(documents_, "Reports")->GetContentHash(), std::nullopt);

  AssetMetadataPtr folder;
  ASSERT_EQ(connector().GetMetadata(auth_, UriOf(documents_, "Reports"), folder, true), Success);
  const ChildResult child = folder->GetChild(0, auth_, true);
  ASSERT_TRUE(child.metadata);
  // A child in a listing must carry the hash too, without a request for that item alone.
  EXPECT_EQ(child.metadata->GetContentHash(), expected);
}

TEST_F(SharePointConnectorTest, OpensAndSavesADocumentUnlessItChangedMeanwhile) {
  documents_.tree().Put("Reports/a.pdf", "first");
  UseAccount(kTeamSite + kView);
  const AssetMetadataPtr item = Describe(documents_, "Reports/a.pdf");
  const AssetURI uri = item->GetUri();
  // The URI from the reply equals the one built from the library's tree, so either can be used for
  // the calls below.
  EXPECT_EQ(uri, UriOf(documents_, "Reports/a.pdf"));
  EXPECT_THAT(connector().GetWebUrl(item), HasSubstr("/Shared Documents/Reports/a.pdf"));

  host::TempFile download;
  ASSERT_EQ(connector().Download(auth_, uri, download, item, {}), Success);
  EXPECT_EQ(Content(download), "first");

  const host::TempFile mine = LocalFile("mine");
  AssetMetadataPtr saved;
  // The tag is taken before the first save. It matches then, and the upload goes through; the same
  // options are used again later, when the tag is out of date.
  UploadOptions options = {.expected_version = item->GetVersionTag(), .check_version = true};
  ASSERT_EQ(connector().Upload(auth_, uri, mine.get(), saved, options), Success);
  EXPECT_EQ(documents_.tree().Read("Reports/a.pdf"), "mine");
  // Saving changes the tag, so the next checked save needs the one from the returned metadata.
  EXPECT_NE(saved->GetVersionTag(), item->GetVersionTag());
  EXPECT_EQ(saved->GetUri(), uri);

  documents_.tree().Put("Reports/a.pdf", "theirs");
  AssetMetadataPtr refused;
  // The options still hold the first tag, so the service refuses. What matters is the next line:
  // the other person's content is still there.
  EXPECT_EQ(connector().Upload(auth_, uri, mine.get(), refused, options), PreconditionFailed);
  EXPECT_EQ(documents_.tree().Read("Reports/a.pdf"), "theirs");

  host::TempFile missing;
  // A download also works without metadata for the item, and an unknown id is then reported as
  // NotFound.
  EXPECT_EQ(connector().Download(auth_, AssetURI({.id = "nope", .drive_id = documents_.id()}),
                                 missing, nullptr, {}),
            NotFound);
}

TEST_F(SharePointConnectorTest, FindsTheLibraryOfANewFileWithoutADriveId) {
  documents_.tree().MakeFolder("Reports");
  UseAccount(kTeamSite + kView + "?id=%2Fsites%2FTeam%2FShared%20Documents%2FReports");
  const host::TempFile file = LocalFile("new");

  // Three parents that can stand in a URI without a drive id. "root" is the account's own root,
  // here the "Reports" folder and not the library's top. A drive's id means the top of that
  // library, and a folder's id means that folder.
  const struct {
    std::string parent_id;
    std::string path;
  } kCases[] = {
      {"root", "Reports/at root.pdf"},
      {documents_.id(), "in library.pdf"},
      {documents_.tree().At("Reports").id, "Reports/in folder.pdf"},
  };
  for (const auto& [parent_id, path] : kCases) {
    // Takes what follows the last slash: "at root.pdf" from "Reports/at root.pdf". Without a slash
    // rfind gives npos, and npos + 1 wraps to 0, so "in library.pdf" is kept whole.
    const std::string name = path.substr(path.rfind('/') + 1);
    AssetMetadataPtr created;
    EXPECT_EQ(connector().Upload(auth_, AssetURI({.parent_id = parent_id, .name = name}),
                                 file.get(), created, {.force = true}),
              Success)
        << path;
    EXPECT_EQ(documents_.tree().Read(path), "new");
    ListIdentity list;
    // The list has to be found from the same parent alone, since a new file has no id to ask with.
    EXPECT_EQ(connector().GetListId(auth_, AssetURI({.parent_id = parent_id}), list), Success);
    EXPECT_EQ(list.list_id, documents_.list_id());
  }
}

TEST_F(SharePointConnectorTest, ChecksOutChecksInAndDiscards) {
  documents_.tree().Put("a.pdf", "first");
  UseAccount(kTeamSite + kView);
  const AssetURI uri = UriOf(documents_, "a.pdf");
  // Events from adding the account are dropped, so the checks below see only those of the
  // check-out calls.
  host().journal().analytics.clear();

  PublicationState state;
  ASSERT_EQ(connector().GetPublicationState(auth_, uri, state), Success);
  // An item that nobody holds has an empty user id, not an error.
  EXPECT_EQ(state.checkedOutByUserId, "");
  ASSERT_EQ(connector().CheckOut(auth_, uri), Success);
  ASSERT_EQ(connector().GetPublicationState(auth_, uri, state), Success);
  EXPECT_EQ(state.checkedOutByUserId, kWorkUser.id);

  // The quotes and the line break have to be escaped in the request's JSON to arrive unchanged.
  // With true as the last argument the file stays checked out after the check-in, as the user id
  // two lines down shows.
  EXPECT_EQ(connector().CheckIn(auth_, uri, "Said \"done\"\nand left", true), Success);
  EXPECT_THAT(documents_.Comments("a.pdf"), ElementsAre("Said \"done\"\nand left"));
  EXPECT_EQ(documents_.CheckedOutBy("a.pdf"), kWorkUser.id);
  // Without a drive id, the item is in the library of the document that the account holds.
  Describe(documents_, "a.pdf");
  EXPECT_EQ(connector().DiscardCheckOut(auth_, AssetURI({.id = uri.GetId()})), Success);
  EXPECT_EQ(documents_.CheckedOutBy("a.pdf"), "");
  // None of the successful calls may show an alert or record an event; both are kept for failures.
  EXPECT_THAT(host().alerts().shown, testing::IsEmpty());
  EXPECT_THAT(host().journal().analytics, testing::IsEmpty());

  // The check-out was already discarded, so there is nothing left to undo and the service refuses
  // the request.
  EXPECT_EQ(connector().DiscardCheckOut(auth_, uri), BadRequest);
  // From here the file is held by somebody else, so both the check-out and the check-in must fail.
  documents_.CheckOut("a.pdf", kColleague);
  EXPECT_EQ(connector().CheckOut(auth_, uri), Failure);
  EXPECT_EQ(connector().CheckIn(auth_, uri, "", false), Failure);
  // A URI without an item id is a failure as well, but it leaves no event in the journal below.
  EXPECT_EQ(connector().CheckOut(auth_, AssetURI({.drive_id = documents_.id()})), Failure);
  // Four calls failed, but there are only two alerts: the refused check-in shows none, although it
  // is recorded as an event.
  EXPECT_EQ(host().alerts().shown.size(), 2);
  EXPECT_THAT(host().alerts().Messages(),
              ElementsAre(HasSubstr("discard the check out"), HasSubstr("Cannot check out")));
  using Event = standin::AnalyticsEvent;
  EXPECT_THAT(host().journal().analytics,
              ElementsAre(Event{"sharepoint", "spMenu::discard", "failed:1"},
                          Event{"sharepoint", "checkout", "failed:2"},
                          Event{"sharepoint", "checkin", "failed:2"}));
}

TEST_F(SharePointConnectorTest, ReadsAndWritesADocumentsProperties) {
  contracts_.tree().Put("c.pdf", "c");
  // The library keeps each field as JSON text, so a string carries its own quotes and a number
  // does not.
  contracts_.FieldsOf("c.pdf") = {{"Counterparty", R"("Old")"}, {"Rate", "2.5"}};
  UseAccount(kTeamSite + "/Contracts/Forms/AllItems.aspx");
  const AssetURI uri = UriOf(contracts_, "c.pdf");
  // The account holds this same object after Describe. The calls below fill its columns and values
  // without being given it, so the test can read their results from item.
  const auto item = DynamicCastSharePointPersonalAssetMetadata(Describe(contracts_, "c.pdf"));
  ASSERT_TRUE(item);

  ListIdentity list;
  ASSERT_EQ(connector().GetListId(auth_, uri, list), Success);
  EXPECT_EQ(list.list_id, contracts_.list_id());
  // Needs the list id from the call above, because columns belong to the list and not to the file.
  ASSERT_EQ(connector().GetColumnSchema(auth_, list), Success);
  ASSERT_EQ(connector().GetCustomMetadata(auth_, uri), Success);
  EXPECT_EQ(item->field_values().at("Counterparty"), "Old");
  EXPECT_EQ(item->field_values().at("Rate"), "2.500000");

  // A reference and not a copy: UploadCustomMetadata takes the edits from the metadata the account
  // holds.
  SPPropertyMap& columns = item->properties();
  EXPECT_FALSE(columns.contains("Modified"));
  EXPECT_TRUE(columns.at("Counterparty").required);
  EXPECT_EQ(columns.at("Regions").choiceDisplayAs, "checkBoxes");
  // Columns come from the schema without the item's values, so these are copied in first. A text
  // column left empty here would look as if the user had cleared it.
  for (auto& [name, column] : columns) {
    if (auto value = item->field_values().find(name); value != item->field_values().end()) {
      column.value = value->second;
    }
  }
  columns["Counterparty"].value = "ACME \"Ltd\"";
  columns["Copies"].value = "3";
  columns["Due"].value = "2024-03-01 10:30:00";
  // Entries are split at ";#", and the empty pieces at both ends are dropped, so this is stored as
  // two regions.
  columns["Regions"].value = ";#North;#Moon;#";
  columns["Status"].value = "Final";
  ASSERT_EQ(connector().UploadCustomMetadata(auth_, uri), Success);
  // The stored forms differ from what was typed: "3" is kept as 3.0, and the date gets its "T" and
  // "Z". "Rate" was not edited and has to come through as 2.5, although it was read as "2.500000".
  EXPECT_EQ(contracts_.FieldsOf("c.pdf"),
            (standin::microsoft::Drive::Fields{{"Copies", "3.0"},
                                               {"Counterparty", R"("ACME \"Ltd\"")"},
                                               {"Due", R"("2024-03-01T10:30:00Z")"},
                                               {"Rate", "2.5"},
                                               {"Regions", R"(["North","Moon"])"},
                                               {"Status", R"("Final")"}}));

  // A value that the service refuses comes back as BadRequest and is not silently left out.
  columns["Status"].value = "Lost";
  EXPECT_EQ(connector().UploadCustomMetadata(auth_, uri), BadRequest);
  GetAccountManager().SetAccountShared(auth_, nullptr);
  // The log is cleared right before the call, so an empty log proves that without a held document
  // the call gives up before it sends anything.
  services_.ClearLog();
  EXPECT_EQ(connector().UploadCustomMetadata(auth_, uri), Failure);
  EXPECT_THAT(services_.Log(), testing::IsEmpty());
}

TEST_F(SharePointConnectorTest, CreatesMovesAndDeletesItems) {
  documents_.tree().Put("a.pdf", "a");
  UseAccount(kTeamSite + kView);
  // A library is addressed as a folder whose id is the drive's id, with no drive id of its own.
  const AssetURI library({.id = documents_.id(), .is_folder = true});

  AssetMetadataPtr folder;
  // The quotes in the name have to be escaped in the request and come back unescaped.
  ASSERT_EQ(connector().CreateFolder(auth_, library, "Review \"1\"", folder), Success);
  EXPECT_EQ(folder->GetItemName(), "Review \"1\"");
  EXPECT_TRUE(folder->GetItemProps().is_folder);
  AssetMetadataPtr again;
  // A taken name is a BadRequest, while an empty one is a Failure. Neither may leave metadata
  // behind, as the null check after them shows.
  EXPECT_EQ(connector().CreateFolder(auth_, library, "Review \"1\"", again), BadRequest);
  EXPECT_EQ(connector().CreateFolder(auth_, library, "", again), Failure);
  EXPECT_EQ(again, nullptr);

  const AssetURI file = UriOf(documents_, "a.pdf");
  // The target names only what changes. A parent id alone moves the file and keeps its name; the
  // name alone, in the next call, renames it where it is.
  EXPECT_EQ(connector().MoveItem(auth_, file, AssetURI({.parent_id = folder->GetUri().GetId()})),
            Success);
  EXPECT_EQ(connector().MoveItem(auth_, file, AssetURI({.name = "b.pdf"})), Success);
  EXPECT_EQ(documents_.tree().Read("Review \"1\"/b.pdf"), "a");
  // A target with neither a parent nor a name asks for no change and is refused.
  EXPECT_EQ(connector().MoveItem(auth_, file, AssetURI({})), BadRequest);

  DocumentIdentity identity;
  ASSERT_EQ(connector().GetMimeType(auth_, documents_.WebUrl("Review \"1\"/b.pdf"), identity),
            Success);
  EXPECT_EQ(identity.mime_type, "application/pdf");
  // The item's id is the same after the move and the rename, which is why the URI made before them
  // can still be used to delete it.
  EXPECT_EQ(identity.id, file.GetId());
  EXPECT_EQ(identity.drive_id, documents_.id());
  EXPECT_EQ(connector().DeleteItem(auth_, file), Success);
  EXPECT_EQ(documents_.tree().Read("Review \"1\"/b.pdf"), std::nullopt);
  EXPECT_EQ(connector().DeleteItem(auth_, file), NotFound);
  // The item's id is not enough for a delete; the drive has to be given too.
  EXPECT_EQ(connector().DeleteItem(auth_, AssetURI({.id = file.GetId()})), BadRequest);

  AssetMetadataPtr library_made;
  // The slash at the end of the site's address must not get in the way.
  ASSERT_EQ(connector().CreateLibrary(auth_, kTeamSite + "/", "Reviews", library_made), Success);
  ASSERT_TRUE(library_made);
  AssetMetadataPtr existing;
  // "reviews" differs from the existing library only in case. That counts as Success but gives no
  // metadata, so a caller learns from the pointer whether a library was made.
  EXPECT_EQ(connector().CreateLibrary(auth_, kTeamSite, "reviews", existing), Success);
  EXPECT_EQ(existing, nullptr);
  // An address below the site is not shortened to the site; it is reported as NotFound.
  EXPECT_EQ(connector().CreateLibrary(auth_, kTeamSite + "/x/y", "Other", existing), NotFound);
  EXPECT_EQ(connector().CreateLibrary(auth_, kTeamSite, "", existing), BadRequest);
}

TEST_F(SharePointConnectorTest, RefreshesItsTokenWithoutLosingTheRefreshToken) {
  UseAccount(kTeamSite);
  host::Cabinet tokens;
  std::string access_token;
  EXPECT_EQ(host::Attempt([&] {
              // Works on a duplicate, so that removing and replacing the refresh token below does
              // not touch the account's own tokens.
              tokens = host::Duplicate(auth_->tokens());
              EXPECT_EQ(connector().RefreshAccessToken(access_token, tokens), Success);
            }),
            0);
  EXPECT_FALSE(access_token.empty());
  EXPECT_EQ(services_.refresh_count(), 1);

  EXPECT_EQ(host::Attempt([&] {
              // An empty cabinet, and then one without a refresh token, are bad requests.
              // Unauthorized is kept for a token that was sent and refused.
              EXPECT_EQ(connector().RefreshAccessToken(access_token, {}), BadRequest);
              tokens.Remove(kRefreshTokenKey);
              EXPECT_EQ(connector().RefreshAccessToken(access_token, tokens), BadRequest);
              // The characters after "spent" have a meaning of their own in form data, so they
              // only arrive as part of the token when they are escaped.
              tokens.PutText(kRefreshTokenKey, "spent&=+/");
              EXPECT_EQ(connector().RefreshAccessToken(access_token, tokens), Unauthorized);
            }),
            0);
}

TEST_F(SharePointConnectorTest, AGarbledOrBrokenReplyIsNeverTakenForSuccess) {
  documents_.tree().Put("a.pdf", "first");
  UseAccount(kTeamSite + kView);
  // The URIs, the metadata and the local file are all made before replies are spoiled, as some of
  // them need good replies themselves.
  const AssetURI file = UriOf(documents_, "a.pdf");
  const AssetURI root = *connector().GetRootUri(auth_);
  const AssetURI library({.id = documents_.id(), .is_folder = true});
  const AssetMetadataPtr item = Describe(documents_, "a.pdf");
  const host::TempFile mine = LocalFile("mine");

  for (const bool break_off : {false, true}) {
    SCOPED_TRACE(break_off ? "broken off" : "garbled");
    services_.Garble(break_off);
    AssetMetadataPtr metadata;
    // Each check only rules out Success, because the exact error may differ between a garbled
    // reply and one that breaks off.
    EXPECT_NE(connector().GetMetadata(auth_, file, metadata, false), Success);
    EXPECT_NE(connector().GetMetadata(auth_, root, metadata, true), Success);
    PublicationState state;
    EXPECT_NE(connector().GetPublicationState(auth_, file, state), Success);
    AssetMetadataPtr saved;
    EXPECT_NE(connector().Upload(auth_, file, mine.get(), saved, {.force = true}), Success);
    // A failed save must not hand back metadata, or the caller would take its tag for that of a
    // saved version.
    EXPECT_EQ(saved, nullptr);
    DocumentIdentity identity;
    EXPECT_NE(connector().GetMimeType(auth_, documents_.WebUrl("a.pdf"), identity), Success);
    ListIdentity list;
    EXPECT_NE(connector().GetListId(auth_, file, list), Success);
    EXPECT_NE(connector().GetCustomMetadata(auth_, file), Success);
    EXPECT_NE(connector().CreateFolder(auth_, library, "New", metadata), Success);
    EXPECT_EQ(AddAccount(kTeamSite), std::nullopt);
    // A download is tried only when replies break off; nothing is claimed here about garbled file
    // content.
    if (break_off) {
      host::TempFile download;
      EXPECT_NE(connector().Download(auth_, file, download, item, {}), Success);
    }
    // The next round has to start from whole replies before it sets its own kind of damage.
    services_.ClearFaults();
  }
}

TEST_F(SharePointConnectorTest, AsksTheSignInForTheSiteOrTheUser) {
  UseAccount(kTeamSite);
  // With the tooltip empty, the last request below, which names this account, has no address to
  // offer as the username.
  account().tooltip.clear();
  const TPStorageConstants& constants = connector().constants();
  const auto params = [&](const std::vector<std::pair<const char*, std::string>>& request) {
    std::map<std::string, std::string> named;
    EXPECT_EQ(host::Attempt([&] {
                const host::Cabinet given = host::MakeCabinet();
                for (const auto& [key, value] : request) given.PutString(key, value);
                const host::Cabinet result = constants.GetSignInParams(
                    request.empty() ? host::CabinetView() : given.get(), false);
                for (const auto& [key, type] : result.Entries()) {
                  // Strings are taken as they are and a true boolean becomes "true". Anything else
                  // shows as "?", so an entry of an unexpected kind makes the comparison fail.
                  named[key] = result.GetString(key.c_str())
                                   .value_or(result.GetBool(key.c_str(), false) ? "true" : "?");
                }
              }),
              0);
    return named;
  };
  using Params = std::map<std::string, std::string>;
  const Params base = {{"isSharePointConnector", "true"},
                       {"mkt", "en-US"},
                       {"prompt", "none"},
                       {"scope", "offline_access Sites.ReadWrite.All User.Read"}};
  EXPECT_EQ(params({}), base);
  Params with = base;
  with["username"] = "a@example.com";
  // A known address goes in as the username, and the site is then left out although both were
  // given.
  EXPECT_EQ(params({{"prepopulateEmail", "a@example.com"}, {"sharepointSite", kTeamSite}}), with);
  with.erase("username");
  with["sharepointSite"] = kTeamSite;
  // Only without an address and without an account is the site itself passed on.
  EXPECT_EQ(params({{"sharepointSite", kTeamSite}}), with);
  EXPECT_EQ(params({{"accountId", account_id_}, {"sharepointSite", kTeamSite}}), base);

  EXPECT_EQ(constants.GetRedirectUri(), "velmora2021.oauth2://splogin/?");
  host().settings().application_name = "Skimlo";
  // The scheme is the application's name in lower case followed by 2021, worked out on each call,
  // so a changed name shows at once.
  EXPECT_EQ(constants.GetRedirectUri(), "skimlo2021.oauth2://splogin/?");

  EXPECT_TRUE(connector().IsEnabled());
  // The toggle and the preference can each turn the connector off alone. The toggles are cleared
  // before the preference is set, so the last check depends on the preference only.
  host().settings().toggles["ToggleSharePointConnector"] = false;
  EXPECT_FALSE(connector().IsEnabled());
  host().settings().toggles.clear();
  host().settings().preferences.Put("KXGeneral/SharePointConnectorEnabled", false);
  EXPECT_FALSE(connector().IsEnabled());
}

}  // namespace
}  // namespace cirrolink
