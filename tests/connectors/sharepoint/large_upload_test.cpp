// Uploads that go through a session, chunk by chunk. Their sources are sparse files: a marker at
// the start of each chunk, and nothing else on disk.

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/connectors/sharepoint/sharepoint_fixture.h"

namespace cirrolink {
namespace {

using enum StorageResult;
using testing::ElementsAreArray;

constexpr std::int64_t kChunk = std::int64_t{60} * 1024 * 1024;
constexpr std::int64_t kLargestSimpleUpload = std::int64_t{250} * 1024 * 1024;

// 14 characters for any offset of up to 12 digits: "<", the number padded with zeros, and ">". The
// tests below read and count markers by that fixed length.
std::string Marker(std::int64_t offset) { return fmt::format("<{:012}>", offset); }

std::vector<std::string> ExpectedRanges(std::int64_t size) {
  std::vector<std::string> ranges;
  for (std::int64_t offset = 0; offset < size; offset += kChunk) {
    // Ends are inclusive, hence the -1. For 250 MiB + 1 byte (262144001) there are five ranges,
    // and the last is "bytes 251658240-262144000/262144001".
    ranges.push_back(
        fmt::format("bytes {}-{}/{}", offset, std::min(offset + kChunk, size) - 1, size));
  }
  return ranges;
}

// The service's side of a session of `size` bytes, which looks at the start of each chunk alone.
struct SessionService {
  std::vector<std::string> ranges;
  std::vector<std::string> starts;
  std::int64_t size = 0;
  bool completes = true;  // Answers the last chunk with the item, and not with 202.
  const std::string upload_url = "https://example.sharepoint.com/_api/upload/session-1";

  // The first request gets the address for the chunks, and each later one is recorded as a chunk.
  // `size` must be set beforehand, because the number of chunks it gives decides which reply is
  // the last.
  std::optional<standin::http::Reply> Answer(const standin::http::Request& request) {
    if (request.url.ends_with("/createUploadSession")) {
      return standin::http::Reply{200,
                                  {{"Content-Type", "application/json"}},
                                  standin::http::MakeBody(R"({"uploadUrl":")" + upload_url +
                                                          R"(","expirationDateTime":"2030"})")};
    }
    // Chunks go to the address that the session handed out, and the account's token must not be
    // sent along with them.
    EXPECT_FALSE(request.headers.contains("Authorization"));
    ranges.push_back(request.headers.at("Content-Range"));
    std::string start(14, '\0');
    // The range is already recorded at this point, so a body whose start cannot be read leaves
    // `starts` shorter than `ranges`.
    if (!request.body->Read(start)) return std::nullopt;
    starts.push_back(start);
    // `ranges` already includes the current chunk. For five expected chunks the first four get
    // 202, and the fifth gets the item unless `completes` is false.
    if (!completes || ranges.size() < ExpectedRanges(size).size()) {
      return standin::http::Reply{202};
    }
    return standin::http::Reply{201,
                                {{"Content-Type", "application/json"}},
                                standin::http::MakeBody(R"({"id":"big","name":"big.pdf"})")};
  }
};

class LargeUploadTest : public SharePointTest {
 protected:
  LargeUploadTest() {
    // The file exists beforehand, so that UriOf can find it and each upload is one over an
    // existing item.
    documents_.tree().Put("big.pdf", "old");
    UseAccount(kTeamSite + "/Shared%20Documents/Forms/AllItems.aspx");
  }

  // Puts `session` in the service's place for the session's requests; the others go on to the
  // stand-in services.
  void Serve(SessionService& session) {
    host().web().UseSandbox(
        [&session, graph = services_.Transport()](const standin::http::Request& request) {
          const bool is_session = request.url.starts_with(session.upload_url) ||
                                  request.url.ends_with("/createUploadSession");
          return is_session ? session.Answer(request) : graph(request);
        });
  }

  host::TempFile SparseFile(std::int64_t size) {
    host::TempFile file;
    EXPECT_EQ(host::Attempt([&] {
                file = host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
                // The length is set first and the markers are written into the hole. The last
                // chunk must have room for 14 bytes, or its marker would make the file longer than
                // `size`.
                file.Resize(size);
                for (std::int64_t offset = 0; offset < size; offset += kChunk) {
                  file.Seek(offset);
                  file.Write(Marker(offset));
                }
              }),
              0);
    return file;
  }
};

TEST_F(LargeUploadTest, AFileOverTheSimpleLimitGoesThroughASessionIntact) {
  const std::int64_t size = kLargestSimpleUpload + 1;
  const host::TempFile source = SparseFile(size);
  const AssetURI uri = UriOf(documents_, "big.pdf");
  const AssetMetadataPtr before = Describe(documents_, "big.pdf");
  services_.ClearLog();

  AssetMetadataPtr saved;
  const UploadOptions options = {.expected_version = before->GetVersionTag(),
                                 .check_version = true};
  ASSERT_EQ(connector().Upload(auth_, uri, source.get(), saved, options), Success);
  EXPECT_EQ(saved->GetUri().GetId(), uri.GetId());
  EXPECT_EQ(services_.bytes_uploaded(), size);
  EXPECT_THAT(services_.Headers("Content-Range"), ElementsAreArray(ExpectedRanges(size)));

  const std::string stored = documents_.tree().Read("big.pdf").value();
  ASSERT_EQ(std::ssize(stored), size);
  std::int64_t marked = 0;
  for (std::int64_t offset = 0; offset < size; offset += kChunk) {
    EXPECT_EQ(stored.substr(offset, 14), Marker(offset));
    marked += 14;
  }
  // Outside the five markers, 70 bytes in all, the file has to be zeros: 262144001 - 70 =
  // 262143931. A marker stored a second time or a gap filled with other bytes changes the count.
  EXPECT_EQ(std::ranges::count(stored, '\0'), size - marked);
}

TEST_F(LargeUploadTest, ChunkOffsetsAboveFourGibibytesAreWrittenInFull) {
  // 86 chunks, of which number 69, counted from 0, is the first to start above 4 GiB, at
  // 4341104640. Cut to 32 bits, that offset would read 46137344.
  SessionService session = {.size = std::int64_t{5} * 1024 * 1024 * 1024 + 3};
  const host::TempFile source = SparseFile(session.size);
  Serve(session);

  AssetMetadataPtr saved;
  ASSERT_EQ(
      connector().Upload(auth_, UriOf(documents_, "big.pdf"), source.get(), saved, {.force = true}),
      Success);
  EXPECT_EQ(saved->GetItemName(), "big.pdf");
  EXPECT_THAT(session.ranges, ElementsAreArray(ExpectedRanges(session.size)));
  std::vector<std::string> markers;
  for (std::int64_t offset = 0; offset < session.size; offset += kChunk) {
    markers.push_back(Marker(offset));
  }
  EXPECT_THAT(session.starts, ElementsAreArray(markers));
}

TEST_F(LargeUploadTest, ASourceThatCannotBeReadFailsTheUpload) {
  SessionService session = {.size = kLargestSimpleUpload + 1};
  const host::TempFile source = SparseFile(session.size);
  Serve(session);

  // Set after SparseFile has finished, so that the count of reads starts with the upload. The
  // first read succeeds and the second fails.
  host().faults().Fail("ReadFile", {.nth = 2});
  AssetMetadataPtr saved;
  EXPECT_NE(
      connector().Upload(auth_, UriOf(documents_, "big.pdf"), source.get(), saved, {.force = true}),
      Success);
  EXPECT_EQ(saved, nullptr);
  // The test does not fix how many chunks went out before the failure, only that the session was
  // not completed.
  EXPECT_LT(session.starts.size(), ExpectedRanges(session.size).size());
}

TEST_F(LargeUploadTest, ALastChunkThatIsOnlyAcceptedIsNoSave) {
  SessionService session = {.size = kLargestSimpleUpload + 1, .completes = false};
  const host::TempFile source = SparseFile(session.size);
  Serve(session);

  AssetMetadataPtr saved;
  EXPECT_EQ(
      connector().Upload(auth_, UriOf(documents_, "big.pdf"), source.get(), saved, {.force = true}),
      Failure);
  EXPECT_EQ(saved, nullptr);
  // All five chunks were sent, so the failure comes from the last reply alone.
  EXPECT_EQ(session.ranges.size(), ExpectedRanges(session.size).size());
}

}  // namespace
}  // namespace cirrolink
