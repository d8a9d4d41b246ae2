#include <gmock/gmock.h>

#include <regex>

#include "connectors/box/box_constants.h"
#include "platform/platform.h"
#include "standin/host/documents/remote_account.h"
#include "tests/connectors/box/box_fixture.h"

namespace cirrolink {
namespace {

namespace fault = standin::fault;
using standin::Requests;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// The fields of a multipart body, in their order.
std::vector<std::string> PartNames(const std::string& body) {
  // Captures the field name alone and allows a filename only ahead of it: a part headed
  // `filename="a.pdf"; name="filename"` yields "filename". A part with the two in the other order
  // would not be listed.
  static const std::regex kDisposition(
      R"re(Content-Disposition: form-data; (?:filename="[^"]*"; )?name="(\w+)")re");
  std::vector<std::string> names;
  for (std::sregex_iterator match(body.begin(), body.end(), kDisposition), end; match != end;
       ++match) {
    names.push_back((*match)[1]);
  }
  return names;
}

class BoxUploadTest : public BoxFixture {
 protected:
  BoxUploadTest() { AddAccount(); }

  StorageResult Upload(const AssetURI& uri, const std::string& bytes, UploadOptions options = {}) {
    // Cleared so that metadata from an earlier upload cannot pass for this one's.
    metadata_ = nullptr;
    return box().Upload(auth(), uri, HostFile(bytes), metadata_, options);
  }
  // A parent and no id asks for a new file; Existing() gives an id and no parent, which asks for a
  // new version.
  AssetURI NewFile(const std::string& name) const {
    return AssetURI({.parent_id = folder_.id, .name = name});
  }
  AssetURI Existing() const { return AssetURI({.id = file_.id, .name = file_.name}); }
  std::string Tag() const { return std::to_string(file_.version); }

  std::vector<standin::LoggedRequest> Uploads() { return services_.Log(Requests("POST", "/api/")); }

  // The boundary of the last upload.
  std::string Boundary() {
    // The 10 skips `boundary="` and the last character dropped is the closing quote, so the
    // boundary has to be the header's last parameter. At least one upload must be in the log.
    const std::string type = Uploads().back().headers.at("Content-Type");
    const auto start = type.find("boundary=\"") + 10;
    return type.substr(start, type.size() - start - 1);
  }

  // A reference to the live item, so Tag() follows each change of the file; a test that needs an
  // older version must keep the tag beforehand. It is declared before folder_ because this Put is
  // what brings Reports into the tree.
  const standin::Item& file_ = tree_.Put("Reports/a.pdf", "first");
  const standin::Item& folder_ = tree_.At("Reports");
  AssetMetadataPtr metadata_;
};

TEST_F(BoxUploadTest, BothLayoutsMakeANewFileAndANewVersion) {
  struct Case {
    bool updated;
    std::vector<std::string> new_file_parts;
    std::vector<std::string> version_parts;
  };
  const Case kCases[] = {
      {true, {"attributes", "filename"}, {"filename"}},
      {false, {"filename", "folder_id"}, {"filename"}},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.updated);
    host().settings().preferences.Put("FeatureLockdown/ShouldUseUpdatedFormat", each.updated);
    // Each round creates its own file, since a name that is already taken is refused.
    const std::string name = each.updated ? "Report.pdf" : "Old.pdf";
    services_.ClearLog();

    ASSERT_EQ(Upload(NewFile(name), "new"), StorageResult::Success);
    EXPECT_EQ(tree_.Read("Reports/" + name), "new");
    EXPECT_EQ(metadata_->GetUri().GetId(), tree_.At("Reports/" + name).id);
    ASSERT_EQ(Upload(Existing(), "newer " + name, {.expected_version = Tag()}),
              StorageResult::Success);
    EXPECT_EQ(tree_.Read("Reports/a.pdf"), "newer " + name);
    // The tag passed in was the one before the upload; Tag() now gives the new version, which the
    // metadata must carry.
    EXPECT_EQ(metadata_->GetVersionTag(), Tag());

    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_THAT(uploads[0].url, EndsWith("/api/2.0/files/content"));
    EXPECT_FALSE(uploads[0].headers.contains("If-Match"));
    EXPECT_THAT(uploads[1].url, EndsWith("/api/2.0/files/" + file_.id + "/content"));
    EXPECT_TRUE(uploads[1].headers.contains("If-Match"));
    EXPECT_EQ(PartNames(uploads[0].body), each.new_file_parts);
    EXPECT_EQ(PartNames(uploads[1].body), each.version_parts);
  }
}

TEST_F(BoxUploadTest, AChangedDocumentIsNeverOverwritten) {
  const std::string opened = Tag();
  tree_.Put("Reports/a.pdf", "theirs");
  EXPECT_EQ(Upload(Existing(), "mine", {.expected_version = opened}),
            StorageResult::PreconditionFailed);
  // The stale tag is noticed by the check that comes first, so no content is sent.
  EXPECT_TRUE(Uploads().empty());

  // Changed between the check and the upload.
  const std::string current = Tag();
  // The change is made as the upload arrives, after the check has passed with the current tag.
  // Only the If-Match header can still stop the overwrite. The 1 limits the fault to a single
  // request.
  services_.Inject(Requests("POST", "/api/"),
                   fault::Before([&] { tree_.Put("Reports/a.pdf", "theirs again"); }), 1);
  EXPECT_EQ(Upload(Existing(), "mine", {.expected_version = current}),
            StorageResult::PreconditionFailed);
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "theirs again");

  services_.ClearLog();
  // The tag is stale, yet force skips both guards: the single request in the log is the upload
  // itself.
  EXPECT_EQ(Upload(Existing(), "mine", {.expected_version = opened, .force = true}),
            StorageResult::Success);
  EXPECT_EQ(services_.Log().size(), 1u);
  EXPECT_FALSE(Uploads().front().headers.contains("If-Match"));
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "mine");
}

TEST_F(BoxUploadTest, TheServicesRefusalsKeepTheirMeaning) {
  EXPECT_EQ(Upload(NewFile("A.PDF"), "x"), StorageResult::BadRequest);  // The name is taken.
  EXPECT_EQ(Upload(NewFile("a\\b.pdf"), "x"), StorageResult::BadRequest);
  EXPECT_EQ(Upload(AssetURI({.parent_id = "404", .name = "c.pdf"}), "x"), StorageResult::NotFound);
  // "too much" is 8 bytes, over a quota of 6 whatever the 5 bytes of "first" count for.
  tree_.SetQuota(6);
  EXPECT_EQ(Upload(Existing(), "too much"), StorageResult::InsufficientStorage);
  tree_.SetQuota(std::nullopt);
  tree_.At("Reports/a.pdf").read_only = true;
  EXPECT_EQ(Upload(Existing(), "x"), StorageResult::Unauthorized);
  EXPECT_EQ(Upload(AssetURI({.name = "c.pdf"}), "x"), StorageResult::BadRequest);
  EXPECT_EQ(Upload(NewFile(""), "x"), StorageResult::BadRequest);
  // None of the refused uploads may leave a trace in the tree.
  EXPECT_THAT(tree_.Snapshot(), ElementsAre(testing::Pair("Reports/a.pdf", "first")));

  // The canned reply takes the place of the service's, so the read-only mark no longer matters. A
  // 200 that lists no entry is still a Success, but there is no metadata to hand back.
  services_.Inject(Requests("POST"), fault::Canned(200, R"({"total_count":0,"entries":[]})"), 1);
  EXPECT_EQ(Upload(Existing(), "x"), StorageResult::Success);
  EXPECT_EQ(metadata_, nullptr);
  services_.Inject(Requests("POST"), fault::Garble(), 1);
  EXPECT_EQ(Upload(NewFile("d.pdf"), "x"), StorageResult::Failure);
}

TEST_F(BoxUploadTest, AFileOverTheAccountsLimitIsNotSent) {
  // The limit is inclusive: with 4, five bytes are refused and four go out.
  auth()->tokens().PutInt64(kMaxUploadSizeKey, 4);
  EXPECT_EQ(Upload(Existing(), "12345"), StorageResult::TooLarge);
  EXPECT_EQ(Upload(Existing(), "1234"), StorageResult::Success);
  // A user-info reply without a limit leaves 0, which must not forbid every upload.
  auth()->tokens().PutInt64(kMaxUploadSizeKey, 0);
  EXPECT_EQ(Upload(Existing(), "12345"), StorageResult::Success);
  // A missing limit is not the same as 0: the upload fails without being sent, which leaves the
  // count at two.
  auth()->tokens().Remove(kMaxUploadSizeKey);
  EXPECT_EQ(Upload(Existing(), "1"), StorageResult::Failure);
  EXPECT_EQ(Uploads().size(), 2u);
}

TEST_F(BoxUploadTest, ABodyThatCannotBeBuiltInFullIsNotSent) {
  // Made before any fault is set, and passed to the storage directly: the Upload() helper would
  // write a new host file each time, and the fault could strike that write instead of the building
  // of the body.
  const host::FileView source = HostFile(std::string(100000, 'x'));
  const std::pair<const char*, standin::HostFault> kFaults[] = {
      {"WriteFile", {.nth = 3}},
      {"ReadFile", {.nth = 2}},
      {"OpenFile", {}},
  };
  for (const auto& [call, fault] : kFaults) {
    host().faults().Fail(call, fault);
    EXPECT_EQ(box().Upload(auth(), Existing(), source, metadata_, {}), StorageResult::Failure)
        << call;
    host().faults().Clear();
  }
  // A write that stores less than it was given has to count as a failure too.
  host().faults().ShortenWrite(0, 2);
  EXPECT_EQ(box().Upload(auth(), Existing(), source, metadata_, {}), StorageResult::Failure);
  host().faults().Clear();
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), "first");
}

TEST_F(BoxUploadTest, NamesAndDocumentsCannotBreakTheBody) {
  EXPECT_EQ(Upload(NewFile("say \"hi\".pdf"), "x"), StorageResult::Success);
  EXPECT_EQ(tree_.Read("Reports/say \"hi\".pdf"), "x");
  const std::string body = Uploads().back().body;
  // The same name is escaped in two ways: with a backslash in the JSON part, and as %22 in the
  // part's header, where a bare quote would end the filename. Line breaks become %0D%0A so that
  // they cannot start a header line.
  EXPECT_THAT(body,
              HasSubstr(R"({ "name":"say \"hi\".pdf", "parent" : {"id":")" + folder_.id + "\"} }"));
  EXPECT_THAT(body, HasSubstr(R"(filename="say %22hi%22.pdf"; name="filename")"));
  EXPECT_EQ(Upload(NewFile("two\r\nlines.pdf"), "x"), StorageResult::BadRequest);
  EXPECT_THAT(Uploads().back().body, HasSubstr(R"(filename="two%0D%0Alines.pdf")"));

  // With the clock held still, the next upload would be expected to get the same boundary. The
  // document then contains that boundary's closing line, which would end the body early, so
  // another of equal length must be chosen.
  platform::SetClock(platform::Now());
  EXPECT_EQ(Upload(Existing(), "plain"), StorageResult::Success);
  const std::string boundary = Boundary();
  EXPECT_THAT(boundary, testing::StartsWith("---------BoxFileStore"));
  const std::string tricky = "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(Upload(Existing(), tricky), StorageResult::Success);
  EXPECT_NE(Boundary(), boundary);
  EXPECT_EQ(Boundary().size(), boundary.size());
  EXPECT_EQ(tree_.Read("Reports/a.pdf"), tricky);
}

TEST_F(BoxUploadTest, ASaveOfAChangedDocumentBecomesAConflictedCopy) {
  const standin::RemoteAccount account(host(), kBoxKey, account_id_);
  auto document = *account.Open("/Reports/a.pdf");
  tree_.Put("Reports/a.pdf", "theirs");
  ASSERT_EQ(document.Replace("mine"), velmora::kNoError);
  // The save reports no error although the original has changed: the user's text goes to a second
  // file.
  EXPECT_EQ(document.Save(), velmora::kNoError);
  EXPECT_EQ(document.Close(), velmora::kNoError);

  auto files = tree_.Snapshot();
  // Taking the original out of the snapshot leaves just the copy, whose name must include the
  // user's.
  EXPECT_EQ(files.extract("Reports/a.pdf").mapped(), "theirs");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_THAT(files.begin()->first, HasSubstr(standin::box::kBoxUser.name));
  EXPECT_EQ(files.begin()->second, "mine");
}

}  // namespace
}  // namespace cirrolink
