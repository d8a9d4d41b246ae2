#include "core/accounts/account.h"

#include "connectors/googledrive/gdrive_constants.h"
#include "core/text/encoding.h"
#include "standin/http/sandbox_clients.h"
#include "tests/connectors/googledrive/gdrive_fixture.h"

namespace cirrolink {
namespace {

using standin::google::kUser;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;

using GDriveAccountTest = GDriveTest;

TEST_F(GDriveAccountTest, ASignInBecomesAnAccountNamedAfterTheUser) {
  StartSignedIn();
  const StorageAccount* account = GetAccountManager().FindAccount(kGoogleDriveKey, account_id_);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->user_id, kUser.email);
  EXPECT_EQ(account->tooltip, kUser.email);
  EXPECT_EQ(account->user_name, kUser.name);
  EXPECT_EQ(account->label, "Google Drive (My Drive)");

  const standin::Cabinet& asked = host().web().sign_ins().back().authorize;
  EXPECT_EQ(asked.Get<std::string>("scope"),
            "https://www.googleapis.com/auth/userinfo.profile "
            "https://www.googleapis.com/auth/drive");
  // Google gives out a refresh token for offline access, and the consent prompt makes it do so
  // again for a user who has agreed before.
  EXPECT_EQ(asked.Get<std::string>("prompt"), "consent");
  EXPECT_EQ(asked.Get<std::string>("access_type"), "offline");
  // A first sign-in has no account whose address could be offered.
  EXPECT_FALSE(asked.Has("login_hint"));

  // Signing in again, the user is offered the address of that account.
  const auto hint_for = [&](const std::string& id) {
    std::optional<std::string> hint;
    // Attempt must give 0 for the unknown id as well: that case leaves the hint out and is not an
    // error.
    EXPECT_EQ(host::Attempt([&] {
                const host::Cabinet request = host::MakeCabinet();
                request.PutString("accountId", id);
                hint = drive().constants().GetSignInParams(request, false).GetString("login_hint");
              }),
              0);
    return hint;
  };
  EXPECT_THAT(hint_for(account_id_), Optional(kUser.email));
  EXPECT_EQ(hint_for("no such account"), std::nullopt);
}

TEST_F(GDriveAccountTest, TheClientAndTheRedirectFollowTheWayOfSigningIn) {
  Start();
  // The same reference is used on both sides of the preference change, so the getters must read
  // the preference at each call and not keep the first answer.
  const TPStorageConstants& constants = drive().constants();
  EXPECT_EQ(constants.GetClientId(), standin::sandbox::kGoogleClientId.value);
  // The direct client has no secret and returns to the application through its own address scheme;
  // the relay's client has both a secret and a web address.
  EXPECT_EQ(constants.GetClientSecret(), "");
  EXPECT_EQ(constants.GetRedirectUri(), "velmora2021.oauth2:/gdlogin/?");

  host().settings().preferences.Put("FeatureLockdown/Services/BrowserConnectorSigninWorkflow",
                                    true);
  EXPECT_EQ(constants.GetClientId(), standin::sandbox::kGoogleRelayClientId.value);
  EXPECT_EQ(constants.GetClientSecret(), standin::sandbox::kGoogleRelayClientSecret.value);
  EXPECT_EQ(constants.GetRedirectUri(), standin::sandbox::kRedirectRelay.value);

  EXPECT_TRUE(drive().IsEnabled());
  host().settings().preferences.Put("KXGeneral/ToggleGoogleDriveConnector", false);
  EXPECT_FALSE(drive().IsEnabled());
}

TEST(GDriveStatusTest, DriveHasStatusMapsOfItsOwn) {
  using enum StorageResult;
  // Differs from the Box map where the services differ: 2000 is a plain Failure here but
  // EndpointGone for Box. 507 is just another server error; a full drive is told by the reason
  // that comes with a 403.
  const std::pair<http::Status, StorageResult> statuses[] = {
      {200, Success},       {201, Failure},     {304, NotModified}, {400, BadRequest},
      {401, Unauthorized},  {403, Forbidden},   {404, NotFound},    {410, EndpointGone},
      {412, Failure},       {507, ServerError}, {599, ServerError}, {600, Failure},
      {1500, NoConnection}, {2000, Failure},    {-1, Failure},
  };
  for (const auto& [status, result] : statuses) {
    EXPECT_EQ(DriveStatusToStorageError(status), result) << status;
  }
  // The reason must match as a whole, so a longer word that starts the same stays Forbidden. Under
  // any status but 403, as with the 404 here, the reason is not considered.
  EXPECT_EQ(DriveForbiddenReasonToError(403, "storageQuotaExceeded"), InsufficientStorage);
  EXPECT_EQ(DriveForbiddenReasonToError(403, "storageQuotaExceededSoon"), Forbidden);
  EXPECT_EQ(DriveForbiddenReasonToError(403, ""), Forbidden);
  EXPECT_EQ(DriveForbiddenReasonToError(404, "storageQuotaExceeded"), Failure);
}

TEST_F(GDriveAccountTest, AnExpiringTokenIsRefreshedWithTheSecretsInTheBody) {
  StartSignedIn();
  // An expiry of 0 is long past, so the connector refreshes before it asks. Expiring the tokens at
  // the service as well means that the call can succeed only with the new token.
  host::Attempt([&] { auth()->tokens().PutText(kExpiresAtKey, "0"); });
  google_.oauth().ExpireTokens();

  AssetMetadataPtr root;
  EXPECT_EQ(drive().GetMetadata(auth(), AssetURI({.id = "root"}), root, false),
            StorageResult::Success);
  EXPECT_EQ(google_.oauth().refresh_count(), 1);
  const auto refreshes = Sent("POST", "/oauth2/v4/token");
  ASSERT_EQ(refreshes.size(), 1u);
  // The whole address is compared, so anything put in a query string would fail the test.
  EXPECT_EQ(refreshes[0].url, "https://www.googleapis.com/oauth2/v4/token");
  EXPECT_THAT(refreshes[0].body, HasSubstr("grant_type=refresh_token"));

  // Tokens that came through the redirect relay are refreshed by its client, which here did not
  // issue them.
  host::Attempt([&] {
    // Without this key the tokens count as the relay's. The grant belongs to the direct client,
    // hence the Unauthorized, and the relay's secret in the body shows which client asked.
    auth()->tokens().Remove(kBrowserWorkflowKey);
    auth()->tokens().PutText(kExpiresAtKey, "0");
  });
  std::string token;
  StorageResult result = StorageResult::Failure;
  host::Attempt([&] { result = drive().RefreshAccessToken(token, auth()->tokens()); });
  EXPECT_EQ(result, StorageResult::Unauthorized);
  EXPECT_THAT(Sent("POST", "/token").back().body,
              HasSubstr(standin::sandbox::kGoogleRelayClientSecret.value));

  // A refresh token that is stored as another type is none.
  services_.ClearLog();
  host::Attempt([&] {
    // Text and string are separate types in the token store. The value stays the same and only its
    // type changes, which is enough for a BadRequest with no request sent.
    const std::string refresh_token = *auth()->tokens().GetText(kRefreshTokenKey);
    auth()->tokens().PutString(kRefreshTokenKey, refresh_token);
    result = drive().RefreshAccessToken(token, auth()->tokens());
  });
  EXPECT_EQ(result, StorageResult::BadRequest);
  EXPECT_TRUE(services_.Log().empty());
}

TEST_F(GDriveAccountTest, RevokingEndsTheGrant) {
  StartSignedIn();
  // Checked first, so that the later absence of grants is the work of the revocation.
  EXPECT_TRUE(google_.oauth().has_grants());
  EXPECT_EQ(drive().RevokeAccess(auth()), StorageResult::Success);
  EXPECT_FALSE(google_.oauth().has_grants());
  // Google refuses the revocation of a spent token: the grant is gone already.
  EXPECT_EQ(drive().RevokeAccess(auth()), StorageResult::Unauthorized);
}

TEST_F(GDriveAccountTest, SigningInAgainRevokesTheOldGrantOnlyWhenItIsAnotherClients) {
  Start();
  // Issued straight from the service and stored without the key that marks a direct sign-in, as if
  // an earlier sign-in had gone through the relay.
  const standin::Tokens relayed =
      google_.oauth().Issue({.user = kUser,
                             .client_id = standin::sandbox::kGoogleRelayClientId.value,
                             .scope = standin::google::kDriveScope});
  const auto stored = host().accounts().Store(
      kGoogleDriveKey, "Google Drive (My Drive)",
      {{"userId", standin::Text{kUser.email}},
       {"clientData", standin::Cabinet{{"accessToken", standin::Text{relayed.access_token}},
                                       {"refreshToken", standin::Text{relayed.refresh_token}}}}});
  ASSERT_TRUE(stored.has_value());
  // Asks the service itself whether it would accept the token, which neither sends a request nor
  // causes a refresh.
  const auto is_live = [&](const std::string& token) {
    return google_.oauth().Authenticate({{"Authorization", "Bearer " + token}}).has_value();
  };
  const auto access_token = [&] {
    std::string token;
    // Refreshing is turned off so that the stored token is read as it is and not replaced on the
    // way.
    host::Attempt([&] { token = auth()->GetAccessToken(/*allow_refresh=*/false).value; });
    return token;
  };

  // The tokens that came through the relay belong to its client, whose grant is another.
  EXPECT_EQ(host().accounts().Add(kGoogleDriveKey), stored);
  EXPECT_FALSE(is_live(relayed.access_token));
  // Set before access_token() is called, because that looks the account up through auth().
  account_id_ = *stored;
  const std::string first = access_token();
  EXPECT_TRUE(is_live(first));

  // A sign-in of the same client shares its grant, which stays.
  EXPECT_EQ(host().accounts().Add(kGoogleDriveKey), stored);
  EXPECT_NE(access_token(), first);
  EXPECT_TRUE(is_live(access_token()));
  // Revoking one token ends its whole grant, so revoking the first would have killed the new token
  // with it.
  EXPECT_TRUE(is_live(first));
}

TEST_F(GDriveAccountTest, AStoredRootIdIsTakenWithoutAsking) {
  Start();
  const standin::Cabinet client_data = {
      {"accessToken", standin::Text{"token"}},
      {"accountData", standin::Cabinet{{"ROOT", std::string("stored-root")}}}};
  account_id_ = host()
                    .accounts()
                    .Store(kGoogleDriveKey, "Google Drive (My Drive)",
                           {{"userId", standin::Text{kUser.email}}, {"clientData", client_data}})
                    .value();
  EXPECT_EQ(drive().GetRootUri(auth()),
            AssetURI({.id = "stored-root", .name = "My Drive", .is_folder = true}));
  EXPECT_TRUE(services_.Log().empty());
}

TEST_F(GDriveAccountTest, NoReportOrLogLineHoldsATokenOrTheSecret) {
  // The harness collects the reports of web requests that are searched below, so it is installed
  // before the module starts.
  host().harness().Install();
  Start();
  // The relay's client is used because its refresh sends a client secret, one more thing that
  // could leak. The expiry of 0 below forces that refresh, which also brings a new token into
  // play.
  const standin::Tokens tokens =
      google_.oauth().Issue({.user = kUser,
                             .client_id = standin::sandbox::kGoogleRelayClientId.value,
                             .scope = standin::google::kDriveScope});
  const standin::Cabinet client_data = {{"accessToken", standin::Text{tokens.access_token}},
                                        {"refreshToken", standin::Text{tokens.refresh_token}},
                                        {"expiresAt", standin::Text{"0"}}};
  const auto id = host().accounts().Store(
      kGoogleDriveKey, "Google Drive (My Drive)",
      {{"userId", standin::Text{kUser.email}}, {"clientData", client_data}});
  ASSERT_TRUE(id.has_value());
  account_id_ = *id;

  AssetMetadataPtr root;
  EXPECT_EQ(drive().GetMetadata(auth(), AssetURI({.id = "root"}), root, false),
            StorageResult::Success);
  EXPECT_EQ(drive().RevokeAccess(auth()), StorageResult::Success);
  EXPECT_EQ(google_.oauth().refresh_count(), 1);

  std::vector<std::string> secrets;
  for (std::string secret : google_.oauth().issued_tokens()) {
    // Both forms are searched for, since a token in a form body or an address appears URL-encoded.
    // The encoding comes first because the next line moves the string away.
    secrets.push_back(UrlEncode(secret));
    secrets.push_back(std::move(secret));
  }
  secrets.push_back(standin::sandbox::kGoogleRelayClientSecret.value);
  std::vector<std::string> said;
  for (const standin::Cabinet& report : host().harness().Reports("ReportWebRequest")) {
    for (const auto& [key, value] : report.entries()) {
      if (const auto text = report.GetStringOrText(key)) said.push_back(*text);
    }
  }
  for (const standin::LogLine& line : host().journal().log) said.push_back(line.text);
  // With nothing collected, the search below would pass without having looked at anything.
  ASSERT_FALSE(said.empty());
  for (const std::string& secret : secrets) {
    for (const std::string& text : said) EXPECT_THAT(text, Not(HasSubstr(secret)));
  }
  // Shows that the refresh was logged, so the search did cover the moment at which the tokens were
  // handled.
  EXPECT_THAT(said, testing::Contains(HasSubstr("Gdrive Access token refresh invoked")));
}

}  // namespace
}  // namespace cirrolink
