// An account whose service has refused its tokens can do nothing until it signs in again.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::Document;
using velmora::kFileErrorAccessDenied;

class SignedOutTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Doc.pdf", "document");
    tree().Put("Other.pdf", "other");
    return true;
  }

  // The service refuses the tokens, which the first request finds out.
  void RefuseTokens() {
    service().ClaimOAuth();
    service().ExpireAccessTokens();
    // One request has to be refused before the account counts as signed out; the tests start from
    // that state.
    EXPECT_EQ(Document::Open(doc_).error(), kFileErrorAccessDenied);
    // Cleared after the refused request, so that a test can require that no traffic at all follows
    // it.
    service().ClearCounts();
  }

  const bool seeded_ = Seed();
  const standin::RemoteAccount account_ = SignIn();
  // Both paths are resolved while the tokens still work, so later errors come from using a path
  // and not from finding it.
  const standin::RemotePath doc_ = *account_.Resolve("/Doc.pdf");
  const standin::RemotePath other_ = *account_.Resolve("/Other.pdf");
};

TEST_F(SignedOutTest, NoDocumentOpensOrSaves) {
  // Opened before the refusal: its content has been downloaded, which is what makes the cache
  // check below meaningful.
  Document open = *Document::Open(other_);
  RefuseTokens();

  EXPECT_EQ(Document::Open(doc_).error(), kFileErrorAccessDenied);
  EXPECT_EQ(Document::Open(other_).error(), kFileErrorAccessDenied) << "not even from the cache";
  // Changes only the working copy, so it needs no tokens; the save is what gets refused.
  ASSERT_EQ(open.Replace("changed"), velmora::kNoError);
  EXPECT_EQ(open.Save(), kFileErrorAccessDenied);
  Cabinet parameters;
  EXPECT_EQ(doc_.Perform("acquireLocalCopyFromPathName", parameters), velmora::kErrorUnspecified);
  EXPECT_EQ(service().pages_served() + service().bytes_downloaded() + service().bytes_uploaded(),
            0);
  EXPECT_EQ(tree().Read("Other.pdf"), "other");
  EXPECT_EQ(open.Close(), velmora::kNoError);
}

TEST_F(SignedOutTest, TheAccountsItemsCannotBeSeen) {
  RefuseTokens();
  const auto root = account_.Root();
  // The root itself can still be had; it is listing it that fails.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->List().error(), kFileErrorAccessDenied);
  const auto props = root->NewChild("Unknown.pdf")->Properties();
  // Properties() reports a plain 403 here, where List() gives the host's error code.
  EXPECT_EQ(props.error(), 403);
}

TEST_F(SignedOutTest, SigningInAgainBringsItBack) {
  RefuseTokens();
  service().ClaimOAuth(false);  // The disk's sign-in is not the five's.
  // The account keeps its id, so the account_ made before the refusal works again without being
  // replaced.
  EXPECT_EQ(SignIn().id(), account_.id());
  EXPECT_EQ(*account_.Read("/Doc.pdf"), "document");
}

}  // namespace
}  // namespace cirrolink
