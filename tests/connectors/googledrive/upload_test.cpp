/*
 * Tests uploads to Drive, which go in one multipart request when small and in a resumable session
 * of chunks when large. The tests upload through the connector, then compare the result, the
 * requests in the log and the items that the service holds, as a retry must neither lose bytes nor
 * leave a second file. Injected faults break chosen requests on the way. A fault without a limit
 * stays until it is cleared, so loops over cases clean up after each one.
 */
#include "filesystem/storage_path.h"
#include "standin/services/faults.h"
#include "tests/connectors/googledrive/gdrive_fixture.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
namespace fault = standin::fault;

// The smallest size that goes in chunks: the test of small files still sends 2,999,999 bytes in
// one request.
constexpr std::int64_t kLarge = 3'000'000;

// The request has its effect, but the connection breaks before its reply.
standin::Fault ReplyLost() {
  // The service handles the request first, so what it holds changes; the empty reply then stands
  // for the broken connection. With NoConnection, in contrast, the service keeps nothing of the
  // request.
  return [](const standin::http::Request& request, const standin::http::Handler& serve) {
    serve(request);
    return std::optional<standin::http::Reply>();
  };
}

class GDriveUploadTest : public GDriveTest {
 protected:
  GDriveUploadTest() { StartSignedIn(); }

  // Uploads `bytes` as a new file of the folder, and answers what the service then holds.
  std::optional<std::string> UploadNew(const std::string& name, const std::string& bytes,
                                       StorageResult expected = StorageResult::Success) {
    AssetMetadataPtr metadata;
    EXPECT_EQ(Upload(*UriOf(folder_).GetChild(name, false), bytes, metadata), expected);
    if (expected != StorageResult::Success) return std::nullopt;
    EXPECT_NE(metadata, nullptr);
    if (!metadata) return std::nullopt;
    EXPECT_EQ(metadata->GetItemName(), name);
    const standin::Item* file = tree().ById(metadata->GetUri().GetId());
    EXPECT_EQ(file->parent, &folder_);
    // CurrentTag sends a GET of its own, so a test in which every GET fails has to call Upload
    // directly instead.
    EXPECT_EQ(metadata->GetVersionTag(), CurrentTag(*file));
    return file->content->Read();
  }

  std::vector<std::string> ContentRanges() const {
    std::vector<std::string> ranges;
    for (const auto& put : Sent("PUT")) ranges.push_back(put.headers.at("Content-Range"));
    return ranges;
  }

  // The PUTs that carried a chunk, and not a question where the upload stands.
  std::size_t ChunksSent() const {
    return std::ranges::count_if(
        ContentRanges(), [](const std::string& range) { return !range.starts_with("bytes */"); });
  }

  standin::Item& folder_ = tree().MakeFolder("docs");
};

TEST_F(GDriveUploadTest, ASmallFileGoesInOneRequestWhateverItHolds) {
  // Content that looks like the separators of a multipart body, which must not end its part early.
  const std::string awkward =
      "--foo_bar_baz\r\n\n--foo_bar_baz--\nContent-Type: text/plain\r\n\r\n";
  for (const std::string& bytes :
       {std::string(), std::string("%PDF-1.7"), awkward, Bytes(2'999'999)}) {
    // All four uploads use one name, and Drive keeps them as separate files, so the item is looked
    // up by its id. Its name also shows that quotes and backslash arrive unharmed.
    EXPECT_EQ(UploadNew(R"(a "quoted" \ name.pdf)", bytes), bytes);
  }
  EXPECT_EQ(Sent("POST", "uploadType=multipart").size(), 4u);
  EXPECT_TRUE(Sent("POST", "uploadType=resumable").empty());
}

TEST_F(GDriveUploadTest, AnUpdateKeepsTheFileWhereItIsAndChecksTheVersionFirst) {
  standin::Item& file = tree().Put("docs/a.pdf", "first");
  AssetMetadataPtr metadata;
  const auto with = [](std::string tag, bool check) {
    return UploadOptions{.expected_version = std::move(tag), .check_version = check};
  };

  EXPECT_EQ(Upload(UriOf(file), "second", metadata, with("stale", true)),
            StorageResult::PreconditionFailed);
  EXPECT_EQ(tree().Read("docs/a.pdf"), "first");
  EXPECT_TRUE(Sent("PATCH").empty());

  const std::string tag = CurrentTag(file);
  EXPECT_EQ(Upload(UriOf(file), "second", metadata, with(tag, true)), StorageResult::Success);
  EXPECT_EQ(tree().Read("docs/a.pdf"), "second");
  EXPECT_EQ(metadata->GetVersionTag(), CurrentTag(file));
  EXPECT_NE(metadata->GetVersionTag(), tag);

  // With the check off, a stale tag does not matter. This size goes through a session, so the two
  // PATCH requests counted below are one of each kind.
  EXPECT_EQ(Upload(UriOf(file), Bytes(kLarge), metadata, with("stale", false)),
            StorageResult::Success);
  EXPECT_EQ(tree().Read("docs/a.pdf"), Bytes(kLarge));
  const auto updates = Sent("PATCH");
  ASSERT_EQ(updates.size(), 2u);
  for (const auto& update : updates)
    EXPECT_THAT(update.url, HasSubstr("&addParents=" + folder_.id));
  EXPECT_EQ(tree().List("docs"), std::vector<std::string>{"a.pdf"});
}

// Drive keeps two files of one name, so an item that must take no name in use looks at the
// folder that it would go into first, every page of it.
TEST_F(GDriveUploadTest, AnItemThatMayTakeNoNameInUseIsMadeOnlyWhereItsNameIsFree) {
  const UploadOptions kNewOnly = {.force = true, .create_new = true};
  // With "Taken.pdf" these make six files, or three pages of two, and the name in question was
  // added last. A check that stopped after the first page would take it for free.
  for (int i = 0; i < 5; ++i) tree().Put("docs/other " + std::to_string(i) + ".pdf", "other");
  tree().Put("docs/Taken.pdf", "someone else's");
  tree().Put("elsewhere/Free.pdf", "in another folder");
  services_.SetPageSize(2);
  const AssetURI folder = UriOf(folder_);
  AssetMetadataPtr metadata;

  EXPECT_EQ(Upload(*folder.GetChild("Taken.pdf", false), "mine", metadata, kNewOnly),
            StorageResult::PreconditionFailed);
  EXPECT_GE(Sent("GET", "/files?").size(), 3u) << "every page is looked at";
  EXPECT_TRUE(Sent("POST").empty());
  EXPECT_EQ(tree().Read("docs/Taken.pdf"), "someone else's");

  EXPECT_EQ(Upload(*folder.GetChild("Free.pdf", false), "mine", metadata, kNewOnly),
            StorageResult::Success);
  EXPECT_EQ(tree().Read("docs/Free.pdf"), "mine");

  // A folder that cannot be read tells nothing, and nothing is made.
  services_.ClearLog();
  // No limit is set, so the listing fails however often it is asked for. The large size shows that
  // the check also comes before a session is opened.
  services_.Inject(standin::Requests("GET", "/files?"), fault::Status(500));
  EXPECT_NE(Upload(*folder.GetChild("Unknown.pdf", false), Bytes(kLarge), metadata, kNewOnly),
            StorageResult::Success);
  EXPECT_TRUE(Sent("POST").empty());
  services_.ClearFaults();

  // Other uploads ask nothing first.
  services_.ClearLog();
  EXPECT_EQ(Upload(*folder.GetChild("Taken.pdf", false), "beside it", metadata, {.force = true}),
            StorageResult::Success);
  EXPECT_TRUE(Sent("GET").empty());
  EXPECT_EQ(tree().Read("docs/Taken.pdf"), "someone else's");
}

TEST_F(GDriveUploadTest, ALargeFileArrivesWholeWhereverTheServiceCutsItsChunks) {
  // A chunk has up to 2,000,001 bytes, of which the service keeps 7 x 262,144 = 1,835,008. The
  // second chunk starts there and is kept up to 3,670,016, which leaves 1,329,984 bytes for the
  // last.
  const std::string bytes = Bytes(5'000'000);
  EXPECT_EQ(UploadNew("large.pdf", bytes), bytes);
  // Each chunk starts where the service says that it holds the file up to.
  EXPECT_THAT(ContentRanges(),
              ElementsAre("bytes 0-2000000/5000000", "bytes 1835008-3835008/5000000",
                          "bytes 3670016-4999999/5000000"));

  services_.ClearLog();
  // The service now keeps 3 x 262,144 = 786,432 bytes of each chunk but the last. It holds 786,432
  // bytes, then 1,572,864, and the remaining 1,427,136 fit into the third chunk.
  google_.LimitChunks(standin::google::kChunkUnit * 3);
  EXPECT_EQ(UploadNew("large.pdf", Bytes(kLarge)), Bytes(kLarge));
  EXPECT_EQ(Sent("PUT").size(), 3u);
  EXPECT_EQ(Sent("POST", "uploadType=resumable").size(), 1u);
}

TEST_F(GDriveUploadTest, ChunksThatBringTheUploadNoFurtherEndIt) {
  const std::string range_of_all = "bytes=0-" + std::to_string(kLarge - 1);
  // Three chunks without progress end the upload. A range past byte 2,000,000, where the first
  // chunk ends, counts as no progress. A range that covers the whole file, or a final reply that
  // names no file, ends it after a single chunk.
  const struct {
    const char* what;
    standin::Fault fault;
    std::size_t puts;
  } cases[] = {
      {"errors", fault::Status(500), 3},
      {"no connection", fault::NoConnection(), 3},
      {"a garbled range", fault::Canned(308, "", {{"Range", "bytes=0-1x"}}), 3},
      {"a range beyond what was sent", fault::Canned(308, "", {{"Range", "bytes=0-2500000"}}), 3},
      {"all held, but no file", fault::Canned(308, "", {{"Range", range_of_all}}), 1},
      {"no file named", fault::Canned(201, "{}"), 1},
  };
  for (const auto& [what, failure, puts] : cases) {
    SCOPED_TRACE(what);
    services_.ClearLog();
    services_.Inject(standin::Requests("PUT"), failure);
    UploadNew("large.pdf", Bytes(kLarge), StorageResult::Failure);
    EXPECT_EQ(ChunksSent(), puts);
    services_.ClearFaults();
  }

  // A service that keeps nothing of a chunk, so that "Range" never moves.
  services_.ClearLog();
  google_.LimitChunks(0);
  UploadNew("large.pdf", Bytes(kLarge), StorageResult::Failure);
  EXPECT_EQ(ChunksSent(), 3u);
  EXPECT_TRUE(tree().List("docs").empty());
}

TEST_F(GDriveUploadTest, AChunkWhoseReplyIsLostIsNotSentAgainButAskedAbout) {
  const std::string bytes = Bytes(5'000'000);
  const struct {
    const char* what;
    int put;  // From 1.
    standin::Fault fault;
  } cases[] = {
      {"the service kept the first chunk", 1, ReplyLost()},
      {"the service kept nothing of it", 1, fault::NoConnection()},
      {"the service stored the file", 3, fault::BreakOff()},
      {"the reply with the file was cut short", 3, fault::Garble()},
  };
  for (const auto& [what, put, failure] : cases) {
    SCOPED_TRACE(what);
    services_.ClearLog();
    int puts = 0;
    // Matches one PUT by its number. The 5,000,000 bytes go in three chunks, so 1 is the first of
    // them and 3 the one that completes the file.
    services_.Inject([&](const auto& request) { return request.method == "PUT" && ++puts == put; },
                     failure, 1);
    EXPECT_TRUE(UploadNew("large.pdf", bytes) == bytes);
    EXPECT_EQ(tree().List("docs"), std::vector<std::string>{"large.pdf"});
    EXPECT_THAT(ContentRanges(), testing::Contains("bytes */5000000"));
    services_.ClearFaults();
    // The next case expects a single file, and Drive would keep another one of the same name
    // beside this one.
    tree().Remove("docs/large.pdf");
  }
}

// The replies to the last chunk and to the question that followed were both lost: the chunk that
// goes again finds the upload complete, and the session, asked once more, gives the file.
TEST_F(GDriveUploadTest, AChunkRefusedByAFinishedSessionEndsAsTheFileThatDriveHolds) {
  const std::string bytes = Bytes(5'000'000);
  int puts = 0;
  services_.Inject(
      [&](const auto& request) {
        if (request.method != "PUT") return false;
        ++puts;
        // PUT 3 is the last chunk, which the service stores, and PUT 4 is the question about it.
        // With both replies lost, PUT 5 repeats the chunk from 3,670,016, the last position
        // confirmed, and PUT 6 asks the finished session again.
        return puts == 3 || puts == 4;
      },
      ReplyLost());
  EXPECT_TRUE(UploadNew("large.pdf", bytes) == bytes);
  EXPECT_EQ(tree().List("docs"), std::vector<std::string>{"large.pdf"});
  // The service keeps whole multiples of 262,144 bytes of each chunk.
  EXPECT_THAT(ContentRanges(),
              ElementsAre("bytes 0-2000000/5000000", "bytes 1835008-3835008/5000000",
                          "bytes 3670016-4999999/5000000", "bytes */5000000",
                          "bytes 3670016-4999999/5000000", "bytes */5000000"));
}

TEST_F(GDriveUploadTest, AnUploadThatDriveStoredIsDoneThoughNothingMoreCanBeAsked) {
  // With every GET failing, the id and the version tag can come only from the reply to the upload
  // itself.
  services_.Inject(standin::Requests("GET"), fault::Status(500));
  for (const std::int64_t size : {std::int64_t{100}, kLarge}) {
    SCOPED_TRACE(size);
    AssetMetadataPtr created;
    ASSERT_EQ(Upload(*UriOf(folder_).GetChild("new.pdf", false), Bytes(size), created),
              StorageResult::Success);
    ASSERT_NE(created, nullptr);
    standin::Item* file = tree().ById(created->GetUri().GetId());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->content->Read() == Bytes(size));

    // The document now names the file, and its next save replaces it.
    AssetMetadataPtr updated;
    EXPECT_EQ(Upload(created->GetUri(), Bytes(size) + "more", updated), StorageResult::Success);
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->GetUri().GetId(), file->id);
    EXPECT_NE(updated->GetVersionTag(), created->GetVersionTag());
    EXPECT_EQ(tree().List("docs"), std::vector<std::string>{"new.pdf"});
    EXPECT_TRUE(file->content->Read() == Bytes(size) + "more");
    tree().Remove(*file);
  }
}

TEST_F(GDriveUploadTest, AFileOfMoreThan2GiBGoesInChunksLikeAnyOther) {
  // A 403 ends the upload at its first chunk, so the rest of the file is never sent; a 500 would
  // be tried again.
  services_.Inject(standin::Requests("PUT"), fault::Status(403), 1);
  StorageResult result = StorageResult::Success;
  host::Attempt([&] {
    const host::TempFile file = LocalFile("%PDF");
    // The shift binds before the OR, so this makes 2,147,483,649 bytes, two more than a signed
    // 32-bit integer can hold. A size that had passed through one would show in the total of
    // Content-Range.
    file.Resize(std::int64_t{1} << 31 | 1);  // Sparse, where the system allows it.
    AssetMetadataPtr metadata;
    result =
        drive().Upload(auth(), *UriOf(folder_).GetChild("huge.pdf", false), file, metadata, {});
  });
  EXPECT_EQ(result, StorageResult::Forbidden);
  EXPECT_THAT(ContentRanges(), ElementsAre("bytes 0-2000000/2147483649"));
}

TEST_F(GDriveUploadTest, AFullDriveIsInsufficientStorageExceptAtTheStartOfASession) {
  tree().SetQuota(1000);
  UploadNew("a.pdf", Bytes(2000), StorageResult::InsufficientStorage);
  UploadNew("b.pdf", Bytes(kLarge), StorageResult::InsufficientStorage);

  // With the quota lifted, only the injected replies can refuse. A quota error that answers the
  // opening of a session comes out as Forbidden, not as InsufficientStorage.
  tree().SetQuota(std::nullopt);
  services_.Inject(standin::Requests("POST", "uploadType=resumable"),
                   fault::Canned(403, R"({"error":{"code":403,"errors":[{"domain":"usageLimits",)"
                                      R"("reason":"storageQuotaExceeded"}]}})"));
  UploadNew("c.pdf", Bytes(kLarge), StorageResult::Forbidden);
  services_.Inject(standin::Requests("POST", "uploadType=multipart"), fault::Canned(200, "{}"));
  UploadNew("d.pdf", "%PDF", StorageResult::Failure);
  EXPECT_TRUE(tree().List("docs").empty());
}

TEST_F(GDriveUploadTest, AFileThatCannotBeReadIsNotUploaded) {
  for (const std::int64_t size : {std::int64_t{100}, kLarge}) {
    SCOPED_TRACE(size);
    AssetMetadataPtr metadata;
    // Starts as Success, so that an attempt which ends before the upload returns fails the check
    // below.
    StorageResult result = StorageResult::Success;
    host::Attempt([&] {
      const host::TempFile file = LocalFile(Bytes(size));
      // Set once the local file is written, so that the read that fails belongs to the upload.
      host().faults().Fail("ReadFile", {.nth = 1});
      result = drive().Upload(auth(), *UriOf(folder_).GetChild("a.pdf", false), file, metadata, {});
      host().faults().Clear();
    });
    EXPECT_EQ(result, StorageResult::Failure);
  }
  EXPECT_TRUE(tree().List("docs").empty());
}

TEST_F(GDriveUploadTest, ANameWithASlashIsSavedUnderThatNameFromItsPathText) {
  const standin::Item& file =
      tree().AddFile(folder_, "a/b.pdf", tree().Put("x.pdf", "old").content);
  tree().Remove("x.pdf");
  AssetMetadataPtr listed;
  ASSERT_EQ(drive().GetMetadata(auth(), UriOf(folder_), listed, true), StorageResult::Success);
  const AssetMetadataPtr child = listed->GetChild(0, auth(), false).metadata;
  ASSERT_NE(child, nullptr);

  std::optional<std::string> text;
  host::Attempt([&] {
    // The slash belongs to the name, so the text has to carry it in a form that parsing does not
    // take for a folder level.
    text = JoinStoragePath(*MakeSharedPathData(kGoogleDriveKey, account_id_, child->GetUri()));
  });
  ASSERT_TRUE(text.has_value());
  TPStoragePathname reopened;
  host::Attempt([&] { reopened = ParseStoragePath(*text); });
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->uri.GetName(), "a/b.pdf");

  AssetMetadataPtr metadata;
  // The URI still leads to the same item after the round trip: its content is replaced, and no
  // second file appears in the folder.
  EXPECT_EQ(Upload(reopened->uri, "new", metadata), StorageResult::Success);
  EXPECT_EQ(file.content->Read(), "new");
  EXPECT_EQ(file.name, "a/b.pdf");
  EXPECT_EQ(folder_.children.size(), 1u);
}

}  // namespace
}  // namespace cirrolink
