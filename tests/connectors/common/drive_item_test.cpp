#include "connectors/common/drive_item.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace cirrolink {
namespace {

// Listings give a folder's facet its count; delta, search and shared-item replies leave it empty.
TEST(DriveItemTest, AFolderFacetMakesAFolderWithOrWithoutItsCount) {
  const std::tuple<std::string, bool, std::int64_t> kItems[] = {
      {R"({"id":"01A","name":"Plans","folder":{}})", true, 0},
      {R"({"id":"01B","name":"Plans","folder":{"childCount":3}})", true, 3},
      {R"({"id":"01C","name":"plan.pdf","file":{"mimeType":"application/pdf"},"size":5})", false,
       0},
  };
  for (const auto& [json, is_folder, count] : kItems) {
    SCOPED_TRACE(json);
    const DriveItem item = ReadDriveItem(ParseJsonDocument(json));
    EXPECT_EQ(item.isFolder, is_folder);
    EXPECT_EQ(item.childCount, count);

    const DriveItem page = ReadDriveItem(ParseJsonDocument(R"({"value":[)" + json + "]}"));
    ASSERT_EQ(page.children.size(), 1);
    EXPECT_EQ(page.children[0].isFolder, is_folder);
  }
}

// Every drive gives "quickXorHash", though a business drive none for some files. Personal drives
// gave "sha1Hash" as well, and now give an upper-case "sha256Hash", which is not read.
TEST(DriveItemTest, StatesTheBestHashOfAFileAndNoneThatIsNotADigest) {
  constexpr char kSha1[] = "a9993e364706816aba3e25717850c26c9cd0d89d";
  constexpr char kQuickXor[] = "SgAAAAAAAAAAAAAAAQAAAAAAAAA=";
  const auto sha1 = ContentHashFromHex(ContentHashKind::Sha1, kSha1);
  const auto quick_xor = ContentHashFromBase64(ContentHashKind::QuickXor, kQuickXor);
  const auto file = [](std::string hashes) {
    return R"({"id":"01F","name":"a.pdf","file":{"mimeType":"application/pdf","hashes":{)" +
           hashes + "}}}";
  };
  const std::pair<std::string, std::optional<ContentHash>> kItems[] = {
      {file(
           R"("quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAAA=","sha1Hash":"a9993e364706816aba3e25717850c26c9cd0d89d")"),
       sha1},
      {file(R"("sha1Hash":"A9993E364706816ABA3E25717850C26C9CD0D89D")"), sha1},
      {file(R"("quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAAA=")"), quick_xor},
      {file(
           R"("quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAAA=","sha256Hash":"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD")"),
       quick_xor},
      // A malformed SHA-1 leaves the quickXorHash, and a malformed one of those leaves nothing.
      {file(R"("quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAAA=","sha1Hash":"a9993e36")"), quick_xor},
      {file(R"("quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAA==")"), std::nullopt},
      {file(R"("quickXorHash":"a9993e364706816aba3e25717850c26c9cd0d89d")"), std::nullopt},
      {file(R"("quickXorHash":20)"), std::nullopt},
      {file(""), std::nullopt},
      {R"({"id":"01G","name":"b.pdf","file":{"mimeType":"application/pdf"}})", std::nullopt},
      {R"({"id":"01H","name":"Plans","folder":{"childCount":0},"file":{"hashes":{"quickXorHash":"SgAAAAAAAAAAAAAAAQAAAAAAAAA="}}})",
       std::nullopt},
  };
  for (const auto& [json, hash] : kItems) {
    SCOPED_TRACE(json);
    EXPECT_EQ(StatedContentHash(ReadDriveItem(ParseJsonDocument(json))), hash);
    const DriveItem page = ReadDriveItem(ParseJsonDocument(R"({"value":[)" + json + "]}"));
    ASSERT_EQ(page.children.size(), 1);
    EXPECT_EQ(StatedContentHash(page.children[0]), hash);
  }
}

}  // namespace
}  // namespace cirrolink
