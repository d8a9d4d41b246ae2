/*
 * Tests signing in to Box, what is stored with the account's tokens, how they are refreshed and
 * revoked, and which client, switches and hosts apply. The connector's requests are answered by
 * services_, whose log and OAuth state are then compared with what the connector reports and
 * stores. The test class adds no account of its own, so a test can set up the service before it
 * calls AddAccount.
 */
#include <gmock/gmock.h>

#include "connectors/box/box_constants.h"
#include "core/accounts/account.h"
#include "platform/platform.h"
#include "standin/host/documents/remote_account.h"
#include "tests/connectors/box/box_fixture.h"

namespace cirrolink {
namespace {

using testing::HasSubstr;
using testing::Not;

class BoxAccountTest : public BoxFixture {};

TEST_F(BoxAccountTest, SignsInAndKeepsTheUploadLimitWithTheTokens) {
  // Five GiB is more than 32 bits can hold, so a limit cut short on its way to the tokens would
  // show.
  service_.SetMaxUploadSize(std::int64_t{5} << 30);
  AddAccount();
  const StorageAccount* account = GetAccountManager().FindAccount(kBoxKey, account_id_);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->user_id, standin::box::kBoxUser.email);
  EXPECT_EQ(account->tooltip, standin::box::kBoxUser.email);
  EXPECT_EQ(account->user_name, standin::box::kBoxUser.name);
  EXPECT_EQ(account->label, "Box (Personal)");
  EXPECT_EQ(auth()->tokens().GetInt64(kMaxUploadSizeKey, 0), std::int64_t{5} << 30);
}

TEST_F(BoxAccountTest, ReadsTheUploadLimitInEachFormThatBoxWritesIt) {
  const struct {
    // Goes into the JSON unquoted, just as written here. The first two rows are the same number
    // with and without an exponent, and "2147483648.0" is a whole number written as a fraction.
    const char* number;
    std::int64_t limit;
  } kShapes[] = {
      {"5368709120", std::int64_t{5} << 30},
      {"5.36870912E+9", std::int64_t{5} << 30},
      {"9.18E+09", 9'180'000'000},
      {"2147483648.0", std::int64_t{2} << 30},
  };
  for (const auto& [number, limit] : kShapes) {
    SCOPED_TRACE(number);
    // The injection below has no limit of times, so the last round's reply would otherwise still
    // be in force.
    services_.ClearFaults();
    services_.Inject(standin::Requests("GET", "/users/me"),
                     standin::fault::Canned(200, std::string(R"({"type":"user","id":"11446498",
        "name":"Aaron Levie","login":"ceo@example.com","space_amount":)") +
                                                     number + R"(,"space_used":1.2345678E+7,
        "max_upload_size":)" + number + R"(,"status":"active"})"));
    AddAccount();
    EXPECT_EQ(auth()->tokens().GetInt64(kMaxUploadSizeKey, 0), limit);
  }
}

TEST_F(BoxAccountTest, AnEnterpriseUserGetsTheCompanyInTheLabel) {
  service_.SetEnterprise("Acme Corp");
  AddAccount();
  const StorageAccount* account = GetAccountManager().FindAccount(kBoxKey, account_id_);
  EXPECT_EQ(account->label, "Box (Acme Corp)");
  EXPECT_TRUE(account->is_business);
}

TEST_F(BoxAccountTest, StoresARefreshedPairAtOnceSoThatItOutlivesARestart) {
  AddAccount();
  auto& oauth = services_.OAuth(kBoxKey);
  // The second round starts from what was stored before the host was replaced, so a refreshed pair
  // held only in memory would be lost to it.
  for (int restart = 0; restart < 2; ++restart) {
    oauth.ExpireTokens();
    // ExpireTokens acts on the service, the clock on the connector's side. Each round moves on
    // from the present time, so the two steps add up.
    platform::SetClock(platform::Now() + 7200);
    AssetMetadataPtr root;
    EXPECT_EQ(box().GetMetadata(auth(), *box().GetRootUri(auth()), root, false),
              StorageResult::Success);

    ReplaceHost();
    // Connected before Start, so that any request made while starting reaches the services. They
    // outlive the host, which is why grants and the count of refreshes carry over.
    host().web().UseSandbox([this](const auto& request) { return services_.Handle(request); });
    Start();
  }
  // One refresh for each round and no more: starting again must not cost another.
  EXPECT_EQ(oauth.refresh_count(), 2);
}

TEST_F(BoxAccountTest, UnlinkingRevokesTheGrant) {
  AddAccount();
  EXPECT_TRUE(services_.OAuth(kBoxKey).has_grants());
  EXPECT_TRUE(host().accounts().Unlink(kBoxKey, account_id_));
  EXPECT_FALSE(services_.OAuth(kBoxKey).has_grants());
  const auto revocations = services_.Log(standin::Requests("POST", "/oauth2/revoke"));
  ASSERT_EQ(revocations.size(), 1u);
  EXPECT_THAT(revocations[0].body, HasSubstr("client_secret="));
}

TEST_F(BoxAccountTest, AMissingOrSpentRefreshTokenMeansSigningInAgain) {
  AddAccount();
  std::string token;
  host::Cabinet tokens;
  host::Attempt([&] { tokens = host::MakeCabinet(); });
  // An empty cabinet and a default view both lack a refresh token, and either must be turned down
  // before anything is sent. The empty log below proves that, and relies on AddAccount leaving
  // nothing in it.
  EXPECT_EQ(box().RefreshAccessToken(token, tokens), StorageResult::BadRequest);
  EXPECT_EQ(box().RefreshAccessToken(token, host::CabinetView()), StorageResult::BadRequest);
  EXPECT_TRUE(services_.Log().empty());

  // These three characters have a meaning of their own in a form body, where a bare "+" would be
  // read as a space. They must arrive as %2B, %2F and %3D.
  host::Attempt([&] { tokens.PutText(kRefreshTokenKey, "spent+/="); });
  EXPECT_EQ(box().RefreshAccessToken(token, tokens), StorageResult::Unauthorized);
  const auto refreshes = services_.Log(standin::Requests("POST", "/oauth2/token"));
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_THAT(refreshes[0].body, HasSubstr("refresh_token=spent%2B%2F%3D"));
  EXPECT_THAT(refreshes[0].body, HasSubstr("client_id=sandbox0box0legacy"));
}

TEST_F(BoxAccountTest, ARefreshReplyWithoutAnAccessTokenChangesNothing) {
  AddAccount();
  std::string token = "held";
  host::Cabinet tokens;
  host::Attempt([&] {
    tokens = host::MakeCabinet();
    tokens.PutText(kRefreshTokenKey, "r");
    tokens.PutText(kExpiresAtKey, "100");
  });
  // The reply does carry a new refresh token and an expiry. Storing either before looking for the
  // access token would replace "r" or "100", which the checks below would catch.
  services_.Inject(standin::Requests("POST", "/oauth2/token"),
                   standin::fault::Canned(200, R"({"refresh_token":"new","expires_in":3600})"));
  EXPECT_EQ(box().RefreshAccessToken(token, tokens), StorageResult::Failure);
  EXPECT_EQ(token, "held");
  host::Attempt([&] {
    EXPECT_EQ(tokens.GetText(kRefreshTokenKey), "r");
    EXPECT_EQ(tokens.GetText(kExpiresAtKey), "100");
  });
}

TEST_F(BoxAccountTest, NamesTheUserOnTheSignInPage) {
  AddAccount();
  // Answers the "box_login" parameter for a request, or nothing when there is none. The request is
  // registered with the host for a handle, which is released only after the parameters have been
  // read from it.
  const auto login_of = [&](standin::Cabinet request) {
    std::optional<std::string> login;
    host::Attempt([&] {
      const velmora::HostCabinet handle = host().cabinets().Add(request);
      const host::Cabinet params =
          box().constants().GetSignInParams(host::CabinetView(handle), false);
      EXPECT_EQ(params.GetString("bcp47"), "en-US");
      login = params.GetString("box_login");
      host().cabinets().Release(handle);
    });
    return login;
  };
  // An address in the request wins over the account's own; without one, the account's email is
  // used; an unknown account gives no login at all.
  EXPECT_EQ(login_of({{"prepopulateEmail", std::string("a@b.c")}, {"accountId", account_id_}}),
            "a@b.c");
  EXPECT_EQ(login_of({{"accountId", account_id_}}), standin::box::kBoxUser.email);
  EXPECT_EQ(login_of({{"accountId", std::string("nobody")}}), std::nullopt);
}

TEST_F(BoxAccountTest, TheSignInModeChoosesTheClientAndTheSwitchesTheConnector) {
  struct Mode {
    bool browser;
    const char* application;
    std::string client_id;
    std::string redirect_uri;
  };
  // With the browser mode off, the application's name picks the client and the redirect. With it
  // on, Skimlo gets the legacy client and the relay address instead, so the mode outranks the
  // name.
  const Mode kModes[] = {
      {false, "Velmora", "sandbox0box0full0000000000000001", "velmora2021.oauth2://boxlogin/?"},
      {false, "Skimlo", "sandbox0box0free0000000000000002", "skimlo2021.oauth2://boxlogin/?"},
      {true, "Skimlo", "sandbox0box0legacy00000000000003", "https://relay.example.com/"},
  };
  const TPStorageConstants& constants = box().constants();
  for (const Mode& mode : kModes) {
    host().settings().preferences.Put("FeatureLockdown/Services/BrowserConnectorSigninWorkflow",
                                      mode.browser);
    host().settings().application_name = mode.application;
    host::Attempt([&] {
      EXPECT_EQ(constants.GetClientId(), mode.client_id) << mode.application;
      EXPECT_EQ(constants.GetRedirectUri(), mode.redirect_uri) << mode.application;
      EXPECT_EQ(constants.GetLegacyClientId(), "sandbox0box0legacy00000000000003");
    });
  }

  EXPECT_TRUE(box().IsEnabled());
  host().settings().toggles["ToggleBoxConnector"] = false;
  EXPECT_FALSE(box().IsEnabled());
  // The toggle is taken back first, so that the next check shows the preference turning the
  // connector off by itself.
  host().settings().toggles.clear();
  host().settings().preferences.Put("KXGeneral/BoxConnectorEnabled", false);
  EXPECT_FALSE(box().IsEnabled());
}

// Box's shared links also come on two hosts of its own, which are another deployment's hosts
// nothing: with the web site set to one, a link there gets no token.
TEST_F(BoxAccountTest, TheSharedLinkHostsAreBoxsOnlyWhileTheWebSiteIs) {
  // "acme.app.box.com" is still under box.com, so the two shared-link hosts stay Box's own while
  // "app.box.com" becomes foreign. "box.example.com" brings in its subdomain "eu.box.example.com"
  // and shuts out all three box.com hosts.
  const struct {
    std::optional<std::string> web_site;  // Nothing for the setting's default.
    std::vector<std::string> own;
    std::vector<std::string> foreign;
  } kCases[] = {
      {std::nullopt,
       {"https://app.box.com/file/1", "https://www.box.com/s/1abc", "https://cloud.box.com/s/1abc"},
       {"https://box.example.com/file/1"}},
      {"acme.app.box.com",
       {"https://acme.app.box.com/file/1", "https://www.box.com/s/1abc",
        "https://cloud.box.com/s/1abc"},
       {"https://app.box.com/file/1"}},
      {"box.example.com",
       {"https://box.example.com/file/1", "https://eu.box.example.com/s/1abc"},
       {"https://www.box.com/s/1abc", "https://cloud.box.com/s/1abc",
        "https://app.box.com/file/1"}},
  };
  const standin::RemoteAccount account(host(), kBoxKey, AddAccount());
  for (const auto& [web_site, own, foreign] : kCases) {
    SCOPED_TRACE(web_site.value_or("the default"));
    // The preference is not taken back between rounds, so the row for the default has to come
    // first.
    if (web_site) host().settings().preferences.Put("Cirrolink/BoxWebSite", *web_site);
    for (const std::string& address : own) {
      // OpenByUrl writes the token into the cabinet it is given, so each address gets a new one; a
      // token left from an earlier address would spoil the check.
      standin::Cabinet parameters = {{"fileUrl", address}};
      EXPECT_EQ(*account.OpenByUrl(parameters), 1) << address;
      EXPECT_TRUE(parameters.Has("accessToken")) << address;
    }
    for (const std::string& address : foreign) {
      standin::Cabinet parameters = {{"fileUrl", address}};
      EXPECT_EQ(*account.OpenByUrl(parameters), 0) << address;
      EXPECT_FALSE(parameters.Has("accessToken")) << address;
    }
  }
}

}  // namespace
}  // namespace cirrolink
