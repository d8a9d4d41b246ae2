#include "core/accounts/account.h"

#include <gmock/gmock.h>

#include "core/accounts/account_manager.h"
#include "host/protected.h"
#include "tests/support/connector_test.h"

namespace cirrolink {
namespace {

using standin::Cabinet;
using standin::Text;

class StoredAccountTest : public StartedConnectorTest {
 protected:
  // The account as a host's store would hand it back.
  std::unique_ptr<StorageAccount> RoundTrip(const StorageAccount& account,
                                            host::Cabinet* stored = nullptr) {
    std::unique_ptr<StorageAccount> read;
    EXPECT_EQ(host::Attempt([&] {
                host::Cabinet info = account.WriteToCabinet();
                read = StorageAccount::ReadFromCabinet(kTestConnectorKey, info);
                if (stored) *stored = std::move(info);
              }),
              0);
    return read;
  }

  // Behind the module's back, as an earlier run would have left it.
  std::string Store(const Cabinet& info) {
    return host().accounts().Store(kTestConnectorKey, "label", info).value();
  }
};

TEST_F(StoredAccountTest, ComesBackAsItWasStored) {
  host::Attempt([&] {
    host::Cabinet tokens = host::MakeCabinet();
    tokens.PutText(kRefreshTokenKey, "refresh");
    tokens.PutInt64("max_upload_size", 5);
    const auto auth =
        std::make_shared<TPStorageAuthInfo>(kTestConnectorKey, "access", std::move(tokens), "x");
    auto account = StorageAccount::Create(
        auth, {.user_id = "u1", .user_name = "Ann", .tooltip = "ann@x", .organization = "Acme"});
    account->account_data = host::MakeCabinet();
    account->account_data.PutString("ROOT", "r1");
    account->site_url = "https://x.test/sites/a";
    account->site = SharePointSiteRecord{SiteUrlType::kRootSite, "d1", ""};
    account->listing_state.next_page_url = "https://x.test/next";

    host::Cabinet stored;
    const auto read = RoundTrip(*account, &stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->label, "Test Drive (Acme)");
    EXPECT_EQ(
        std::tie(read->user_id, read->user_name, read->tooltip, read->site_url, read->site_id),
        std::tie(account->user_id, account->user_name, account->tooltip, account->site_url,
                 account->site_id));
    EXPECT_TRUE(read->is_business);
    EXPECT_EQ(read->account_data.GetString("ROOT"), "r1");
    ASSERT_TRUE(read->site);
    EXPECT_EQ(read->site->url_type, SiteUrlType::kRootSite);
    EXPECT_EQ(read->site->drive_id, "d1");
    EXPECT_FALSE(stored.GetCabinet("spRootContext").Has("spRelativePath"));
    EXPECT_TRUE(read->listing_state.next_page_url.empty());

    // The tokens, without the account's own values, and without the scope.
    ASSERT_TRUE(read->auth);
    EXPECT_EQ(read->auth->GetAccessToken(/*allow_refresh=*/false).value, "access");
    EXPECT_EQ(read->auth->user_id(), "u1");
    EXPECT_EQ(read->auth->scope(), "");
    EXPECT_EQ(read->auth->tokens().GetText(kRefreshTokenKey), "refresh");
    EXPECT_EQ(read->auth->tokens().GetInt64("max_upload_size", 0), 5);
    EXPECT_FALSE(read->auth->tokens().Has("accountType"));
    EXPECT_FALSE(read->auth->tokens().Has("accountData"));
    // What was read from is left as it was.
    EXPECT_TRUE(stored.GetCabinet("clientData").Has("accountType"));
    EXPECT_TRUE(stored.GetCabinet("clientData").Has("accountData"));
  });
}

TEST_F(StoredAccountTest, IsLabelledWithTheServiceAndTheKindOfAccount) {
  struct Case {
    AccountProfile profile;
    std::string label;
    bool is_business;
  };
  const Case cases[] = {
      {{.user_id = "u"}, "Test Drive (Personal)", false},
      {{.user_id = "u", .organization = "Acme"}, "Test Drive (Acme)", true},
      {{.user_id = "u", .is_business = true}, "Test Drive (Business)", true},
      {{.user_id = "u", .label = "Mine"}, "Mine", false},
  };
  for (const Case& each : cases) {
    host::Attempt([&] {
      const auto account = StorageAccount::Create(
          std::make_shared<TPStorageAuthInfo>(kTestConnectorKey), each.profile);
      EXPECT_EQ(account->label, each.label);
      EXPECT_EQ(account->is_business, each.is_business);
    });
  }
}

TEST_F(StoredAccountTest, WithoutTokensIsStoredAndReadSignedOut) {
  host::Attempt([&] {
    const auto auth = std::make_shared<TPStorageAuthInfo>(kTestConnectorKey, "access");
    const auto account = StorageAccount::Create(auth, {.user_id = "u1"});
    auth->Clear();

    host::Cabinet stored;
    const auto read = RoundTrip(*account, &stored);
    ASSERT_TRUE(read);
    const host::CabinetView client_data = stored.GetCabinet("clientData");
    EXPECT_EQ(client_data.Entries().size(), 1u);
    EXPECT_TRUE(client_data.Has("accountType"));
    EXPECT_TRUE(read->HasNoAuthInfo());
  });
}

TEST_F(StoredAccountTest, ADamagedEntryCostsThatAccountOnly) {
  const Cabinet tokens = {{"accessToken", Text{"a"}}, {"refreshToken", Text{"r"}}};
  const std::string good = Store({{"userId", Text{"u1"}}, {"clientData", tokens}});
  const std::string no_user = Store({{"userId", Text{""}}, {"clientData", tokens}});
  const std::string odd = Store({{"userId", Text{"u3"}},
                                 {"label", 7},
                                 {"spRootContext", "not a cabinet"},
                                 {"clientData", Text{"not a cabinet"}}});
  // An entry that the host cannot read is not offered at all.
  WriteWholeFile(host().accounts().file(),
                 ReadWholeFile(host().accounts().file()) + "{\"id\": \"0a\", \"info\": 3}\n");

  EXPECT_EQ(Account(good).auth->GetAccessToken(/*allow_refresh=*/false).value, "a");
  EXPECT_EQ(GetAccountManager().FindAccount(kTestConnectorKey, no_user), nullptr);
  const StorageAccount& survivor = Account(odd);
  EXPECT_EQ(survivor.label, "");
  EXPECT_FALSE(survivor.site);
  EXPECT_TRUE(survivor.HasNoAuthInfo());
}

TEST_F(StoredAccountTest, AUserWhoSignsInAgainKeepsTheAccountAndLosesTheOldGrant) {
  const auto first = AddAccount();
  ASSERT_TRUE(first);
  const std::string old_refresh_token = StoredTokens(*first).Get<Text>("refreshToken")->utf8;

  EXPECT_EQ(AddAccount(), first);
  EXPECT_EQ(host().accounts().All().size(), 1u);
  const auto refusal = service_.oauth().Exchange({{"client_id", kTestClientId},
                                                  {"client_secret", kTestClientSecret},
                                                  {"grant_type", "refresh_token"},
                                                  {"refresh_token", old_refresh_token}});
  EXPECT_TRUE(std::holds_alternative<standin::OAuthError>(refusal));
  EXPECT_THAT(host().journal().analytics,
              testing::Contains(standin::AnalyticsEvent{"Connector.TestDrive",
                                                        "AccountState_AfterAdding", "1P, 0B"}));
}

}  // namespace
}  // namespace cirrolink
