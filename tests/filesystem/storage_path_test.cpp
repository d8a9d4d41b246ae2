/*
 * Checks that storage paths turn into text and back without loss, and that text which is not a
 * path is refused. A path is a connector key, an account and an asset URI, built by
 * MakeSharedPathData(), written by JoinStoragePath() and read by ParseStoragePath(). The tests
 * compare both the parts and PathDataEquals(), since two paths can have equal parts and still not
 * count as the same file.
 */
#include "filesystem/storage_path.h"

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using StoragePathTest = StartedDiskHostTest;

TEST_F(StoragePathTest, ATextThatDoesNotParseGivesNoPath) {
  // The slash after the account is required: "/disk/12345" fails where "/disk/12345/" parses. A
  // backslash keeps the slash after it from ending a part, and the key is matched by case.
  for (const char* text :
       {"", "/", "//", "/disk", "/disk/", "/disk/12345", "//12345/x", "disk/12345/x", "/disk//x",
        "/nothing/12345/x", "/disk/12\\", "/disk\\/12345", "/Disk/12345/"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseStoragePath(text), nullptr);
  }
}

TEST_F(StoragePathTest, APathComesBackFromItsText) {
  const AssetURI uri({.id = "678", .parent_id = "0", .name = "Report.pdf"});
  // Accounts with slashes and backslashes, even at the end, must not run into the separators
  // around them.
  for (const std::string account : {"12345", "a/b", "back\\slash", "/\\/", "ends\\"}) {
    SCOPED_TRACE(account);
    const TPStoragePathname path = MakeSharedPathData("disk", account, uri);
    const auto text = JoinStoragePath(*path);
    ASSERT_TRUE(text);
    const TPStoragePathname parsed = ParseStoragePath(*text);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->accountId, account);
    EXPECT_EQ(parsed->connectorKey, "disk");
    EXPECT_EQ(parsed->uri, uri);
    EXPECT_TRUE(PathDataEquals(*parsed, *path));
  }
  // The URI's own text starts with a slash, hence the two in a row: "/disk/12345/" and then
  // "/file/0/678/Report.pdf/".
  EXPECT_EQ(*JoinStoragePath(*MakeSharedPathData("disk", "12345", uri)),
            "/disk/12345//file/0/678/Report.pdf/");
}

TEST_F(StoragePathTest, TheRestOfTheTextIsTheConnectorsToRead) {
  const TPStoragePathname root = ParseStoragePath("/disk/12345/");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->uri.ToString(), "");
  const TPStoragePathname item = ParseStoragePath("/disk/12345//folder/p/i/a/b\\c/d");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->uri.IsFolder());
  // After the type, parent and id, the name runs up to the last slash, so it may hold slashes
  // itself, and its backslash stays as it is.
  EXPECT_EQ(item->uri.GetName(), "a/b\\c");
  EXPECT_EQ(item->uri.GetDriveId(), "d");
}

TEST_F(StoragePathTest, PathsWithoutAKeyOrAnAccountHaveNoTextAndAreNoOnesFile) {
  const AssetURI uri({.id = "1"});
  EXPECT_FALSE(JoinStoragePath(*MakeSharedPathData("disk", "", uri)));
  EXPECT_FALSE(JoinStoragePath(*MakeSharedPathData("", "1", uri)));
  // Without an account a path does not even equal one with the same parts.
  EXPECT_FALSE(
      PathDataEquals(*MakeSharedPathData("disk", "", uri), *MakeSharedPathData("disk", "", uri)));
  EXPECT_TRUE(
      PathDataEquals(*MakeSharedPathData("disk", "1", uri), *MakeSharedPathData("disk", "1", uri)));
}

}  // namespace
}  // namespace cirrolink
