#include "connectors/common/drive_item.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cirrolink
