/*
 * Tests how Box items are described, listed page by page and downloaded, and what failed or odd
 * replies turn into. BoxBrowseTest signs in when constructed and compares the connector's answers
 * with the service's tree and with the logged requests. Faults injected into services_ replace or
 * alter replies; with a count of 1 only the next matching request is hit, so the one after it is
 * served as usual. BoxModuleTest runs on Module::kBuilt and looks at folders through the host's
 * paths.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

#include "connectors/box/box_asset_metadata.h"
#include "standin/host/documents/remote_account.h"
#include "standin/services/json.h"
#include "tests/connectors/box/box_fixture.h"

namespace cirrolink {
namespace {

namespace fault = standin::fault;
using standin::Requests;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class BoxBrowseTest : public BoxFixture {
 protected:
  BoxBrowseTest() { AddAccount(); }

  AssetMetadataPtr Fetch(const AssetURI& uri) {
    AssetMetadataPtr metadata;
    EXPECT_EQ(box().GetMetadata(auth(), uri, metadata, true), StorageResult::Success);
    return metadata;
  }
  // Gives only the id and the kind, so a parent or a name found in the result was filled in by
  // GetMetadata.
  AssetMetadataPtr Fetch(const std::string& path) {
    const standin::Item& item = tree_.At(path);
    return Fetch(AssetURI({.id = item.id, .is_folder = item.is_folder()}));
  }

  // Child by child, as the file system lists a folder.
  std::vector<std::string> Names(const AssetMetadataPtr& folder) {
    std::vector<std::string> names;
    // A listing's end is a successful result without metadata, so the loop needs no count
    // beforehand.
    for (std::uint32_t i = 0;; ++i) {
      const ChildResult child = folder->GetChild(i, auth(), true);
      EXPECT_EQ(child.result, StorageResult::Success);
      if (!child.metadata) return names;
      names.push_back(child.metadata->GetItemName());
    }
  }

  // Counts since the log was last emptied, so a test calls ClearLog after fetching the folder and
  // before listing it.
  std::size_t PagesAsked() { return services_.Log(Requests("GET", "/items?")).size(); }

  // Member initializers run before the constructor's body, so the file is in the tree before
  // AddAccount signs in. As a reference to the tree's own item, it shows later changes to it.
  const standin::Item& file_ = tree_.Put("Team/Reports/a.pdf", "first");
};

TEST_F(BoxBrowseTest, DescribesItemsAsTheFileSystemNeedsThem) {
  const AssetMetadataPtr file = Fetch("Team/Reports/a.pdf");
  EXPECT_EQ(file->GetUri(),
            AssetURI({.id = file_.id, .parent_id = tree_.At("Team/Reports").id, .name = "a.pdf"}));
  EXPECT_EQ(file->GetVersionTag(), std::to_string(file_.version));
  EXPECT_EQ(file->GetMimeType(), "pdf");
  EXPECT_EQ(file->GetPath(), "/Team/Reports");
  EXPECT_EQ(box().GetWebUrl(file), "https://app.box.com/Team/Reports");
  const velmora::HostItemPropsRecord props = file->GetItemProps();
  EXPECT_TRUE(props.exists);
  EXPECT_FALSE(props.is_folder || props.read_only);
  // The length of "first".
  EXPECT_EQ(props.file_size_low, 5u);
  EXPECT_TRUE(props.has_creation_time && props.has_modification_time);

  const AssetMetadataPtr root = Fetch(*box().GetRootUri(auth()));
  // The root is asked for by the fixed id 0, and it has neither a version tag nor a path in its
  // web address.
  EXPECT_THAT(services_.Log().back().url, HasSubstr("/2.0/folders/0?fields="));
  EXPECT_THAT(services_.Log().back().url, EndsWith(",folder_upload_email"));
  EXPECT_TRUE(root->GetItemProps().is_folder);
  EXPECT_EQ(root->GetVersionTag(), "");
  EXPECT_EQ(box().GetWebUrl(root), "https://app.box.com");

  // Changed after the root was fetched. That the child shows it proves that GetChild reads the
  // listing when asked, not along with the root.
  tree_.At("Team").read_only = true;
  const ChildResult team = root->GetChild(0, auth(), false);
  ASSERT_TRUE(team.metadata);
  EXPECT_TRUE(team.metadata->GetItemProps().read_only);
  EXPECT_TRUE(team.metadata->IsStale());
  EXPECT_EQ(box().CloneMetadata(*team.metadata)->GetUri(), team.metadata->GetUri());
}

TEST_F(BoxBrowseTest, AFileStatesTheSha1OfItsContent) {
  // The two digests have separate sources: the service states one for the file, and the other is
  // worked out here.
  ContentHasher sha1(ContentHashKind::Sha1);
  sha1.Update("first");
  EXPECT_EQ(Fetch("Team/Reports/a.pdf")->GetContentHash(), sha1.Finish());
  EXPECT_EQ(Fetch("Team/Reports")->GetContentHash(), std::nullopt);
}

TEST(BoxContentHashTest, ReadsTheSha1OfAFileAndNoneThatIsNotADigest) {
  const auto sha1 =
      ContentHashFromHex(ContentHashKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Forty hexadecimal digits count in either case of letters. 38 digits, a "z" among them, an
  // empty string or no field at all give no hash but no error either, and a folder gives none even
  // with a valid digest.
  const std::pair<std::string, std::optional<ContentHash>> kItems[] = {
      {R"({"type":"file","id":"1","sha1":"a9993e364706816aba3e25717850c26c9cd0d89d"})", sha1},
      {R"({"type":"file","id":"1","sha1":"A9993E364706816ABA3E25717850C26C9CD0D89D"})", sha1},
      {R"({"type":"file","id":"1","sha1":"a9993e364706816aba3e25717850c26c9cd0d8"})", std::nullopt},
      {R"({"type":"file","id":"1","sha1":"z9993e364706816aba3e25717850c26c9cd0d89d"})",
       std::nullopt},
      {R"({"type":"file","id":"1","sha1":""})", std::nullopt},
      {R"({"type":"file","id":"1"})", std::nullopt},
      {R"({"type":"folder","id":"2","sha1":"a9993e364706816aba3e25717850c26c9cd0d89d"})",
       std::nullopt},
  };
  for (const auto& [json, hash] : kItems) {
    SCOPED_TRACE(json);
    BoxMetaData item;
    ParseBoxItem(ParseJsonDocument(json), item);
    EXPECT_EQ(BoxAssetMetadata(item).GetContentHash(), hash);
  }
}

TEST_F(BoxBrowseTest, ListsEveryPageAndAsksNoMoreThanItNeeds) {
  struct Case {
    std::size_t page_size;
    std::size_t pages;
  };
  for (int i = 0; i < 4; ++i) tree_.Put("Team/Reports/" + std::to_string(i) + ".pdf", "");
  // Five files make one page of 1000, three pages of 2 (2 + 2 + 1), one page of 5 and five pages
  // of 1. The size of 5 matters most: a page that is exactly full must not lead to a request for
  // an empty one.
  for (const Case& each : {Case{1000, 1}, Case{2, 3}, Case{5, 1}, Case{1, 5}}) {
    services_.SetPageSize(each.page_size);
    // Fetched anew for each size, so that no page read in an earlier round can answer for this
    // one.
    const AssetMetadataPtr folder = Fetch("Team/Reports");
    services_.ClearLog();
    // The service lists in the order of the Puts, so "a.pdf" from the fixture comes before
    // "0.pdf".
    EXPECT_THAT(Names(folder), ElementsAre("a.pdf", "0.pdf", "1.pdf", "2.pdf", "3.pdf"));
    EXPECT_EQ(PagesAsked(), each.pages) << each.page_size;
    EXPECT_EQ(folder->GetItemProps().child_count, 5u);
  }
}

// Box ends a listing by marker with a null marker, or none; "" ends it too, though some clients of
// Box take that for one more page.
TEST_F(BoxBrowseTest, AListingEndsOnAMarkerThatIsNullAbsentOrEmpty) {
  // With the fixture's file this makes three entries, which pages of 2 split into 2 and 1.
  for (int i = 0; i < 2; ++i) tree_.Put("Team/Reports/" + std::to_string(i) + ".pdf", "");
  services_.SetPageSize(2);
  const struct {
    const char* last_marker;
    std::function<void(standin::Json&)> write;
  } kEnds[] = {
      {"null", [](standin::Json&) {}},
      {"absent", [](standin::Json& page) { page.erase("next_marker"); }},
      {"empty", [](standin::Json& page) { page["next_marker"] = ""; }},
  };
  for (const auto& [last_marker, write] : kEnds) {
    SCOPED_TRACE(last_marker);
    const AssetMetadataPtr folder = Fetch("Team/Reports");
    services_.ClearLog();
    services_.Inject(Requests("GET", "/items?"),
                     [&write](const auto& request, const standin::http::Handler& serve) {
                       auto reply = serve(request);
                       auto page = standin::Json::parse(reply->body->ReadAll().value());
                       // Only the last page is rewritten. The first must keep its marker, or the
                       // second would not be asked for.
                       if (page.at("next_marker").is_null()) write(page);
                       std::string text = page.dump();
                       // The new text differs in length from the served one, so the old header
                       // would no longer match the body.
                       reply->headers["Content-Length"] = std::to_string(text.size());
                       reply->body = standin::http::MakeBody(std::move(text));
                       return reply;
                     });
    EXPECT_THAT(Names(folder), ElementsAre("a.pdf", "0.pdf", "1.pdf"));
    // A marker wrongly taken for one more page would show as a third request.
    EXPECT_EQ(PagesAsked(), 2u);
    // Without this the injection, which has no limit of times, would go on rewriting pages in the
    // next round.
    services_.ClearFaults();
  }
}

TEST_F(BoxBrowseTest, APageThatFailsIsAskedForAgain) {
  // The same folder object serves the whole test: a page that failed must not be remembered as
  // read, or as empty.
  const AssetMetadataPtr folder = Fetch("Team/Reports");
  services_.Inject(Requests("GET", "/items?"), fault::Status(500), 1);
  EXPECT_EQ(folder->GetChild(0, auth(), true).result, StorageResult::ServerError);
  services_.Inject(Requests("GET", "/items?"), fault::Garble(), 1);
  EXPECT_EQ(folder->GetChild(0, auth(), true).result, StorageResult::Failure);
  EXPECT_THAT(Names(folder), ElementsAre("a.pdf"));
  // No account is passed, so the child has to come from the listing already read.
  EXPECT_EQ(folder->GetChild(0, nullptr, true).result, StorageResult::Success);
}

// Box sends no more entries than the page's limit, and each entry read takes its folder's whole
// path along: a longer page would cost that many times a real one.
TEST_F(BoxBrowseTest, APageLongerThanItsLimitIsNoPage) {
  // Builds a page without "next_marker", so that a page which is accepted is also the last.
  const auto page = [](std::int64_t entries) {
    std::string text = R"({"entries":[)";
    for (std::int64_t i = 0; i < entries; ++i) {
      text += fmt::format(R"({}{{"type":"file","id":"{}","name":"{}.pdf"}})", i ? "," : "", i, i);
    }
    return text + "]}";
  };
  const AssetMetadataPtr folder = Fetch("Team/Reports");
  services_.Inject(Requests("GET", "/items?"), fault::Canned(200, page(kBoxPageLimit + 1)), 1);
  EXPECT_EQ(folder->GetChild(0, auth(), true).result, StorageResult::Failure);
  // Exactly the limit is still a page, which pins the bound to one entry: the limit passes, and
  // one more fails.
  services_.Inject(Requests("GET", "/items?"), fault::Canned(200, page(kBoxPageLimit)), 1);
  EXPECT_EQ(Names(folder).size(), static_cast<std::size_t>(kBoxPageLimit));
}

TEST_F(BoxBrowseTest, AGarbledOrRefusedReplyIsAFailureAndNothingElse) {
  const AssetURI uri({.id = file_.id});
  AssetMetadataPtr metadata;
  services_.Inject(Requests("GET"), fault::Garble(), 1);
  EXPECT_EQ(box().GetMetadata(auth(), uri, metadata, false), StorageResult::Failure);
  // Valid JSON, but an array where an object is expected, which counts as a failure like garbled
  // text does.
  services_.Inject(Requests("GET"), fault::Canned(200, "[1,2]"), 1);
  EXPECT_EQ(box().GetMetadata(auth(), uri, metadata, false), StorageResult::Failure);
  // An object whose fields have the wrong types is read all the same. The fields fall back to
  // their empty values, so the item has no name and does not exist.
  services_.Inject(Requests("GET"), fault::Canned(200, R"({"id":7,"name":["x"]})"), 1);
  EXPECT_EQ(box().GetMetadata(auth(), uri, metadata, false), StorageResult::Success);
  EXPECT_EQ(metadata->GetItemName(), "");
  EXPECT_FALSE(metadata->GetItemProps().exists);
  // "404" is an id that the tree does not hold, not a status; the service itself answers that it
  // is not found. The URI without an id below it is a plain failure instead.
  EXPECT_EQ(box().GetMetadata(auth(), AssetURI({.id = "404"}), metadata, false),
            StorageResult::NotFound);
  EXPECT_EQ(box().GetMetadata(auth(), AssetURI({}), metadata, false), StorageResult::Failure);
}

TEST_F(BoxBrowseTest, DownloadsByRedirect) {
  host::TempFile file;
  EXPECT_EQ(box().Download(auth(), AssetURI({.id = file_.id}), file, nullptr, {}),
            StorageResult::Success);
  EXPECT_EQ(ReadAll(file), "first");
  EXPECT_THAT(
      services_.Log(),
      ElementsAre(testing::Field(&standin::LoggedRequest::url, EndsWith(file_.id + "/content")),
                  testing::Field(&standin::LoggedRequest::url, HasSubstr("dl.boxcloud.com"))));
  // The second request goes to another host, by an address from the redirect, and the account's
  // token must not follow it there.
  EXPECT_FALSE(services_.Log()[1].headers.contains("Authorization"));

  services_.ClearLog();
  // Downloads name a version by content_version, while the version tag tested above comes from the
  // item's version.
  const std::string version = std::to_string(file_.content_version);
  EXPECT_EQ(box().Download(auth(), AssetURI({.id = file_.id}), file, nullptr, {.version = version}),
            StorageResult::Success);
  EXPECT_THAT(services_.Log().front().url, EndsWith("/content?rev=" + version));
}

TEST_F(BoxBrowseTest, ADocumentThatMayNotBeDownloadedStaysWhereItIs) {
  const AssetURI uri({.id = file_.id});
  service_.DenyDownload(file_);
  host::TempFile file;
  // Fetched after DenyDownload, so the metadata already tells of the denial. The log is then
  // emptied, because the fetch itself is a request.
  const AssetMetadataPtr metadata = Fetch("Team/Reports/a.pdf");
  services_.ClearLog();
  // With metadata the connector refuses by itself and sends nothing. Without it, the next call
  // learns the same from the service's reply.
  EXPECT_EQ(box().Download(auth(), uri, file, metadata, {}), StorageResult::DownloadNotPermitted);
  EXPECT_TRUE(services_.Log().empty());
  EXPECT_EQ(box().Download(auth(), uri, file, nullptr, {}), StorageResult::DownloadNotPermitted);

  // Status 403 alone does not mean that downloading is not permitted: another code, or no body to
  // read a code from, gives the general Forbidden.
  const std::pair<std::string, StorageResult> kRefusals[] = {
      {R"({"type":"error","status":403,"code":"forbidden_by_policy"})", StorageResult::Forbidden},
      {"", StorageResult::Forbidden},
  };
  for (const auto& [body, result] : kRefusals) {
    services_.Inject(Requests("GET"), fault::Canned(403, body), 1);
    EXPECT_EQ(box().Download(auth(), uri, file, nullptr, {}), result) << body;
  }
  services_.Inject(Requests("GET"), fault::Status(410), 1);
  EXPECT_EQ(box().Download(auth(), uri, file, nullptr, {}), StorageResult::EndpointGone);
  EXPECT_EQ(box().Download(auth(), AssetURI({.id = "404"}), file, nullptr, {}),
            StorageResult::NotFound);
}

TEST_F(BoxBrowseTest, ADownloadThatBreaksOffFails) {
  host::TempFile file;
  // The filter names the host that the redirect leads to, so the first request succeeds and it is
  // the transfer of the content that breaks off.
  services_.Inject(Requests("GET", "dl.boxcloud.com"), fault::BreakOff(), 1);
  EXPECT_EQ(box().Download(auth(), AssetURI({.id = file_.id}), file, nullptr, {}),
            StorageResult::Failure);
}

class BoxModuleTest : public BoxFixture {
 protected:
  // The file is put in place before signing in, and its content can stay empty since only names
  // are listed.
  BoxModuleTest() : BoxFixture(Module::kBuilt) {
    tree_.Put("Team/Reports/a.pdf", "");
    AddAccount();
  }
};

TEST_F(BoxModuleTest, TheHarnessCanStandInForTheFolderListing) {
  const standin::RemoteAccount account(host(), kBoxKey, account_id_);
  // The path is kept as text so that the lambda can build a new one from it for each listing.
  const std::string team_text = *account.Resolve("/Team")->ToText();
  // A new path each time, with nothing kept from an earlier listing.
  const auto team = [&] { return *account.PathFromText(team_text); };
  EXPECT_THAT(*team().ListNames(), ElementsAre("Reports/"));

  const standin::Cabinet canned = {
      {"statusCode", std::string("200")},
      {"responseBody",
       std::string(
           R"({"total_count":1,"entries":[{"type":"file","id":"77","name":"canned.pdf"}]})")}};
  EXPECT_EQ(host().harness().CallHook("Box::SetFolderItemsResponse", canned), 0);
  // The canned entry takes the place of "Reports/", although the service's tree has not changed.
  EXPECT_THAT(*team().ListNames(), ElementsAre("canned.pdf"));
  // A cabinet with neither field is refused with 3, where an accepted one gives 0.
  EXPECT_EQ(host().harness().CallHook("Box::SetFolderItemsResponse", standin::Cabinet{}), 3);

  // An empty status keeps the one before.
  const standin::Cabinet empty = {{"statusCode", std::string("")},
                                  {"responseBody", std::string("{}")}};
  EXPECT_EQ(host().harness().CallHook("Box::SetFolderItemsResponse", empty), 0);
  // The 200 from the first call still holds and "{}" has no entries, so the listing succeeds and
  // is empty.
  EXPECT_THAT(*team().ListNames(), testing::IsEmpty());
  const standin::Cabinet refused = {{"statusCode", std::string("503")},
                                    {"responseBody", std::string("{}")}};
  EXPECT_EQ(host().harness().CallHook("Box::SetFolderItemsResponse", refused), 0);
  // The body is the same "{}" as before, so it is the status 503 alone that makes the listing
  // fail.
  EXPECT_FALSE(team().ListNames());
}

}  // namespace
}  // namespace cirrolink
