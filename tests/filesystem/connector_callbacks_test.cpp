// What the host's account screens and file browser ask of a connector's records.

#include <gmock/gmock.h>

#include "tests/filesystem/disk_host_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::RemoteAccount;

class ConnectorCallbacksTest : public StartedDiskHostTest {
 protected:
  bool Seed() {
    tree().Put("Reports/May.pdf", "may");
    return true;
  }

  // Members are initialized in declaration order, so the tree is filled before the sign-in; the
  // bool exists only to run Seed at that point.
  const bool seeded_ = Seed();
  const RemoteAccount account_ = SignIn();
};

TEST_F(ConnectorCallbacksTest, AnItemIsReachedByItsId) {
  const auto path = account_.PathOfItem(tree().At("Reports/May.pdf").id);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path->Name(), "May.pdf");
  EXPECT_EQ(*path->Parent()->Name(), "Reports");
  EXPECT_EQ(account_.PathOfItem("no such id").error(), velmora::kFileErrorNotFound);
}

// An id that was never stored and an empty id both give no root.
TEST_F(ConnectorCallbacksTest, OnlyAStoredAccountHasARoot) {
  EXPECT_TRUE(account_.Root());
  EXPECT_FALSE(RemoteAccount(host(), scenarios::kDiskKey, "unknown").Root());
  EXPECT_FALSE(RemoteAccount(host(), scenarios::kDiskKey, "").Root());
}

// The cabinet is both input and output: "fileUrl" is taken out whether or not the account is
// known, and "accessToken" is added only for a known one. The answer is 1 or 0 accordingly, and
// the token must be one that the service admits.
TEST_F(ConnectorCallbacksTest, OpeningByAddressHandsOutTheAccountsToken) {
  Cabinet parameters = {{"fileUrl", std::string("https://disk.test/items/d2")}};
  EXPECT_EQ(*account_.OpenByUrl(parameters), 1);
  EXPECT_FALSE(parameters.Has("fileUrl"));
  const auto token = parameters.GetStringOrText("accessToken");
  ASSERT_TRUE(token);
  EXPECT_EQ(service().Admit(*token), scenarios::DiskRefusal::kNone);

  Cabinet unknown = {{"fileUrl", std::string("https://disk.test/items/d2")}};
  EXPECT_EQ(*RemoteAccount(host(), scenarios::kDiskKey, "unknown").OpenByUrl(unknown), 0);
  EXPECT_FALSE(unknown.Has("fileUrl"));
  EXPECT_FALSE(unknown.Has("accessToken"));
}

// Unlinking sends a single revocation and also removes the stored account.
TEST_F(ConnectorCallbacksTest, UnlinkingRevokesTheTokens) {
  ASSERT_TRUE(host().accounts().Unlink(scenarios::kDiskKey, account_.id()));
  EXPECT_EQ(service().revoke_count(), 1);
  EXPECT_FALSE(host().accounts().Find(account_.id()));
}

// The read after the expiry matters: it lets the connector meet the refusal. By the time of the
// unlink there is nothing left to revoke, so the count stays 0, yet the account is still removed.
TEST_F(ConnectorCallbacksTest, AnAccountWithoutTokensIsUnlinkedWithoutARevocation) {
  service().ExpireAccessTokens();
  EXPECT_FALSE(account_.Read("/Reports/May.pdf")) << "the service refuses the tokens";
  ASSERT_TRUE(host().accounts().Unlink(scenarios::kDiskKey, account_.id()));
  EXPECT_EQ(service().revoke_count(), 0);
  EXPECT_FALSE(host().accounts().Find(account_.id()));
}

}  // namespace
}  // namespace cirrolink
