#include <cstring>

#include "connectors/onedrive/onedrive_storage.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int64_t kMiB = 1024 * 1024;

// Every 8 bytes from an offset divisible by 8 hold that offset, so that a chunk in the wrong place
// shows.
std::string Pattern(std::int64_t offset, std::size_t size) {
  // The 8 spare bytes take the end of the last offset when `size` is no multiple of 8. With size
  // 10, the loop writes at 0 and 8, the second copy fills bytes 8 to 15, and the resize cuts the
  // string back to 10.
  std::string bytes(size + 8, '\0');
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t position = static_cast<std::uint64_t>(offset) + i;
    std::memcpy(bytes.data() + i, &position, sizeof position);
  }
  bytes.resize(size);
  return bytes;
}

class TransferTest : public OneDriveTest {
 protected:
  // The log is cleared last, so that it holds none of the requests of adding the account. Tests
  // that expect an empty log depend on this.
  TransferTest() {
    Use(kPersonalGraph);
    auth_ = Auth(AddAccount());
    services_.ClearLog();
  }

  // A new file of that size: patterned, or with `sparse`, a hole that takes no room on disk.
  host::FileView MakeFile(std::int64_t size, bool sparse = false) {
    EXPECT_EQ(
        host::Attempt([&] {
          file_ = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());
          if (sparse) return file_.Resize(size);
          // Writing in pieces of 4 MiB keeps only one piece in memory. Each piece starts at a
          // multiple of 8, as Pattern needs, so the file's bytes equal those of a single
          // Pattern(0, size).
          for (std::int64_t done = 0; done < size; done += 4 * kMiB) {
            file_.Write(Pattern(done, static_cast<std::size_t>(std::min(4 * kMiB, size - done))));
          }
        }),
        velmora::kNoError);
    // The view is of `file_`, which the next MakeFile replaces, so a test finishes with one file
    // before it makes another.
    return file_;
  }

  StorageResult Upload(const std::string& name, host::FileView file, UploadOptions options) {
    // The address has a parent and a name but no id: it names a place in the root folder, whether
    // or not a file is there already.
    const AssetURI uri({.parent_id = Tree().root().id, .name = name});
    return host::Protected(StorageResult::Failure, [&] {
      return Connector().Upload(auth_, uri, file, metadata_, options);
    });
  }

  // Of the PUTs to an upload session's address.
  std::vector<std::string> ChunkRanges() {
    std::vector<std::string> ranges;
    for (const auto& request : services_.Log(standin::Requests("PUT", "/uploadSession?"))) {
      // Range and length are joined so that one comparison covers both: a chunk of the right range
      // with a wrong length fails too.
      ranges.push_back(request.headers.at("Content-Range") + " " +
                       request.headers.at("Content-Length"));
    }
    return ranges;
  }

  AuthInfoPtr auth_;
  // Filled by an upload that saves. Tests of failed uploads expect it to be null still, which
  // works because each test starts with a fresh fixture.
  AssetMetadataPtr metadata_;
  host::TempFile file_;
};

TEST_F(TransferTest, SendsAFileOf250MiBInOnePutAndALargerOneInChunks) {
  const std::int64_t whole = 250 * kMiB;
  ASSERT_EQ(Upload("whole.bin", MakeFile(whole), {.force = true}), StorageResult::Success);
  EXPECT_THAT(ChunkRanges(), IsEmpty());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, here 250 MiB each, on
  // a mismatch.
  EXPECT_TRUE(Tree().Read("whole.bin") == Pattern(0, whole));
  EXPECT_EQ(metadata_->GetItemName(), "whole.bin");

  services_.ClearLog();
  const std::int64_t above = 260 * kMiB;
  ASSERT_EQ(Upload("above.bin", MakeFile(above), {.force = true}), StorageResult::Success);
  // 260 MiB is four chunks of 60 MiB (62914560 bytes) and a rest of 20 MiB (20971520 bytes). The
  // end of a range is inclusive, so the first one ends at 62914559.
  EXPECT_THAT(ChunkRanges(), ElementsAre("bytes 0-62914559/272629760 62914560",
                                         "bytes 62914560-125829119/272629760 62914560",
                                         "bytes 125829120-188743679/272629760 62914560",
                                         "bytes 188743680-251658239/272629760 62914560",
                                         "bytes 251658240-272629759/272629760 20971520"));
  EXPECT_TRUE(Tree().Read("above.bin") == Pattern(0, above));
  EXPECT_EQ(metadata_->GetItemProps().file_size_low, static_cast<std::uint32_t>(above));
}

TEST_F(TransferTest, RefusesTenGibibytesWithoutAsking) {
  const std::int64_t ten_gib = 10 * 1024 * kMiB;
  EXPECT_EQ(Upload("huge.bin", MakeFile(ten_gib, /*sparse=*/true), {.force = true}),
            StorageResult::TooLarge);
  // The same file again, now with an expected version in place of `force`: the size is refused
  // before the version is looked up, as the empty log shows.
  EXPECT_EQ(Upload("huge.bin", file_, {.expected_version = "\"c:{0},1\""}),
            StorageResult::TooLarge);
  EXPECT_THAT(services_.Log(), IsEmpty());
}

// The service answers the chunks without keeping them, so that 3 GiB need no room: what counts is
// the window that each one covers, and the offsets beyond 2 GiB.
TEST_F(TransferTest, WritesOffsetsBeyondTwoGibibytesInFull) {
  const std::int64_t size = 3 * 1024 * kMiB;
  // 3 GiB is 3072 MiB, which makes 51 chunks of 60 MiB and a last one of 12 MiB.
  const int count = 52;
  const auto chunks = standin::Requests("PUT", "/uploadSession?");
  services_.Inject(chunks, standin::fault::Canned(202, R"({"nextExpectedRanges":[]})"), count - 1);
  // After the session's request and every other chunk.
  services_.InjectAt(count + 1, standin::fault::Canned(201, R"({"id":"A!1","name":"huge.bin"})"));
  ASSERT_EQ(Upload("huge.bin", MakeFile(size, /*sparse=*/true), {.force = true}),
            StorageResult::Success);

  const std::vector<std::string> ranges = ChunkRanges();
  ASSERT_EQ(ranges.size(), static_cast<std::size_t>(count));
  // Chunk 35 is the first to start beyond 2 GiB (2147483648): 35 * 62914560 = 2202009600. An
  // offset held in a signed 32-bit number would come out negative here.
  EXPECT_EQ(ranges[35], "bytes 2202009600-2264924159/3221225472 62914560");
  EXPECT_EQ(ranges.back(), "bytes 3208642560-3221225471/3221225472 12582912");
  EXPECT_EQ(metadata_->GetUri().GetId(), "A!1");
}

TEST_F(TransferTest, AnUnreadableSourceFailsTheSessionAndStoresNothing) {
  const host::FileView file = MakeFile(251 * kMiB);
  // Request 1 opens the session, and 2 and 3 carry the first two chunks. Reads fail from the third
  // request on, so the remaining three chunks of the 251 MiB are never sent.
  services_.InjectAt(3, standin::fault::Before([this] { host().faults().Fail("ReadFile"); }));
  EXPECT_EQ(Upload("big.bin", file, {.force = true}), StorageResult::Failure);
  host().faults().Clear();
  EXPECT_EQ(Tree().Find("big.bin"), nullptr);
  EXPECT_EQ(ChunkRanges().size(), 2u);
}

TEST_F(TransferTest, ANewFileReplacesNoFileOfItsNameInOnePutOrInASession) {
  for (const Generation& generation : kGenerations) {
    SCOPED_TRACE(generation.name);
    Use(generation);
    auth_ = Auth(AddAccount());
    // `create_new` has to hold even beside `force`: a taken name gives PreconditionFailed,
    // whichever of the two ways the size selects.
    const UploadOptions options = {.force = true, .create_new = true};
    Tree().Put("small.bin", "theirs");
    Tree().Put("big.bin", "theirs");
    EXPECT_EQ(Upload("small.bin", MakeFile(10), options), StorageResult::PreconditionFailed);
    EXPECT_EQ(Upload("big.bin", MakeFile(251 * kMiB, /*sparse=*/true), options),
              StorageResult::PreconditionFailed);
    EXPECT_EQ(Upload("new.bin", MakeFile(10), options), StorageResult::Success);
    EXPECT_THAT(Tree().List(), testing::UnorderedElementsAre("big.bin", "new.bin", "small.bin"));
    EXPECT_EQ(Tree().Read("small.bin"), "theirs");
    EXPECT_TRUE(Tree().Read("big.bin") == "theirs") << "the session replaced the file";
    EXPECT_EQ(Tree().Read("new.bin"), Pattern(0, 10));
    // Should the next generation work on the same tree, a leftover new.bin would make its third
    // upload fail.
    for (const char* name : {"small.bin", "big.bin", "new.bin"}) Tree().Remove(name);
  }
}

TEST_F(TransferTest, ALastChunkThatIsOnlyAcceptedIsNoSave) {
  // 251 MiB is four chunks of 60 MiB and one of 11 MiB, so the session takes six requests and the
  // sixth carries the last chunk. A 202 there brings no item, and without one the upload may not
  // report success.
  const host::FileView file = MakeFile(251 * kMiB, /*sparse=*/true);
  // After the session's request and four chunks.
  services_.InjectAt(6, standin::fault::Canned(202, R"({"nextExpectedRanges":["0-"]})"));
  EXPECT_EQ(Upload("big.bin", file, {.force = true}), StorageResult::Failure);
  EXPECT_EQ(metadata_, nullptr);
}

TEST_F(TransferTest, AGarbledReplyIsNoSave) {
  // Every PUT gets a reply whose JSON ends halfway. The 10 bytes go in a single PUT, and since its
  // reply describes no item, the result is Failure and `metadata_` stays null.
  services_.Inject(standin::Requests("PUT"), standin::fault::Garble());
  EXPECT_EQ(Upload("a.pdf", MakeFile(10), {.force = true}), StorageResult::Failure);
  EXPECT_EQ(metadata_, nullptr);
}

TEST_F(TransferTest, LeavesAChangedFileAloneAndWritesOnlyOverTheTagItSaw) {
  Tree().Put("a.pdf", "theirs");
  const AssetURI uri({.id = Tree().At("a.pdf").id, .parent_id = Tree().root().id, .name = "a.pdf"});
  const host::FileView file = MakeFile(10);
  const auto upload = [&](std::optional<std::string> tag) {
    return host::Protected(StorageResult::Failure, [&] {
      return Connector().Upload(auth_, uri, file, metadata_,
                                {.expected_version = std::move(tag), .check_version = true});
    });
  };

  EXPECT_EQ(upload("\"c:stale\""), StorageResult::PreconditionFailed);
  // The stale tag is found by a request that comes before any PUT, so none of the file's content
  // has been sent.
  EXPECT_THAT(services_.Log(standin::Requests("PUT")), IsEmpty());

  AssetMetadataPtr current;
  ASSERT_EQ(host::Protected(StorageResult::Failure,
                            [&] { return Connector().GetMetadata(auth_, uri, current, false); }),
            StorageResult::Success);
  EXPECT_EQ(upload(current->GetVersionTag()), StorageResult::Success);
  EXPECT_EQ(Tree().Read("a.pdf"), Pattern(0, 10));
  const auto puts = services_.Log(standin::Requests("PUT"));
  // The log was not cleared after the refused upload, so a single PUT here also confirms that the
  // first attempt sent none.
  ASSERT_EQ(puts.size(), 1u);
  // The tag goes along with the PUT as well, so that the service itself refuses a save that came
  // between the check and the write. `current` still has the old tag, since Upload writes to
  // `metadata_`.
  EXPECT_EQ(puts[0].headers.at("If-match"), current->GetVersionTag());
}

// The service answers a session's If-Match with 412 whatever the tag: that is a change only when
// the item's tag has moved, say because someone saved just after the check. An item read without a
// tag cannot tell.
TEST_F(TransferTest, ARefusedSessionConditionIsAChangeOnlyWhenTheTagMoved) {
  microsoft_.RefuseSessionConditions();
  Tree().Put("big.bin", "first");
  const AssetURI uri(
      {.id = Tree().At("big.bin").id, .parent_id = Tree().root().id, .name = "big.bin"});
  const host::FileView file = MakeFile(251 * kMiB, /*sparse=*/true);
  enum class Between { kNothing, kTheirSave, kAReadWithoutTags };
  // The order matters: the last round expects the content "theirs" that the round before it left
  // in the tree.
  for (const Between between :
       {Between::kNothing, Between::kTheirSave, Between::kAReadWithoutTags}) {
    SCOPED_TRACE(static_cast<int>(between));
    AssetMetadataPtr current;
    ASSERT_EQ(host::Protected(StorageResult::Failure,
                              [&] { return Connector().GetMetadata(auth_, uri, current, false); }),
              StorageResult::Success);
    services_.ClearLog();
    if (between == Between::kTheirSave) {
      // Their save happens as the session's request arrives, after the connector's own check has
      // passed. The limit of 1 keeps a second session request from saving again.
      services_.Inject(standin::Requests("POST", "/createUploadSession"),
                       standin::fault::Before([&] { Tree().Put("big.bin", "theirs"); }), 1);
    } else if (between == Between::kAReadWithoutTags) {
      // The check, the refused session, and then the read that should tell.
      services_.InjectAt(
          3, standin::fault::Canned(
                 200, R"({"id":")" + uri.GetId() + R"(","name":"big.bin","size":5,"file":{}})"));
    }
    const StorageResult result = host::Protected(StorageResult::Failure, [&] {
      return Connector().Upload(
          auth_, uri, file, metadata_,
          {.expected_version = current->GetVersionTag(), .check_version = true});
    });
    // Removes a fault that the upload did not use up, which would otherwise strike in the next
    // round.
    services_.ClearFaults();
    switch (between) {
      case Between::kNothing:
        // The service refuses every session that has a condition, so this success needs a second
        // opening without it, made once a read has shown the tag unmoved.
        EXPECT_EQ(result, StorageResult::Success);
        EXPECT_EQ(Tree().At("big.bin").size(), 251 * kMiB);
        Tree().Put("big.bin", "first");
        break;
      case Between::kTheirSave:
        EXPECT_EQ(result, StorageResult::PreconditionFailed);
        EXPECT_EQ(Tree().Read("big.bin"), "theirs");
        break;
      case Between::kAReadWithoutTags:
        EXPECT_EQ(result, StorageResult::Failure);
        EXPECT_TRUE(Tree().Read("big.bin") == "theirs") << "the session replaced the file";
        // One opening means that the refused session was not tried again without its condition,
        // which could have overwritten a change nobody had noticed.
        EXPECT_EQ(services_.Log(standin::Requests("POST", "/createUploadSession")).size(), 1u)
            << "a session went without the condition";
        break;
    }
  }
}

TEST_F(TransferTest, TheLegacyApiOpensItsOwnKindOfSession) {
  Use(kPersonalLegacy);
  auth_ = Auth(AddAccount());
  ASSERT_EQ(Upload("big.bin", MakeFile(251 * kMiB, /*sparse=*/true), {.force = true}),
            StorageResult::Success);
  EXPECT_EQ(services_.Log(standin::Requests("POST", "/upload.createSession")).size(), 1u);
  EXPECT_EQ(Tree().At("big.bin").size(), 251 * kMiB);
}

}  // namespace
}  // namespace cirrolink
