/*
 * Tests how OneDrive accounts are made from the profile that a sign-in returns, for personal and
 * business drives in two generations each. It also covers signing out, the settings that switch
 * the connectors off, and the rules for file names, scopes and tenant names. An account test picks
 * a generation with Use, replaces the profile reply where it needs to, adds an account through the
 * host and reads what the host then holds. The last tests call the rules directly.
 */
#include "connectors/onedrive/business_storage.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using testing::IsEmpty;

class AccountTest : public OneDriveTest {};

// The request for who has signed in: Graph's "/me", or the legacy "/v5.0/me".
bool IsProfileRequest(const standin::http::Request& request) {
  return request.url.ends_with("/v1.0/me") || request.url.ends_with("/v5.0/me");
}

TEST_F(AccountTest, AProfileWithoutIdOrPersonalAddressAddsNoAccount) {
  // The first two rows lack an address and the next two an id. In the fifth the id is a number
  // instead of a string, and the JSON of the last lacks its closing brace.
  const std::pair<Generation, const char*> kCases[] = {
      {kPersonalGraph, R"({"id":"4f2a9c01d7e35b68","displayName":"Alex","mail":null})"},
      {kPersonalLegacy, R"({"id":"4f2a9c01d7e35b68","name":"Alex","emails":{}})"},
      {kPersonalGraph, R"({"displayName":"Alex","mail":"alex@example.net"})"},
      {kBusinessV1, R"({"displayName":"Alex","mail":"alex@example.com"})"},
      {kBusinessV2, R"({"id":7,"mail":"alex@example.com"})"},
      {kPersonalGraph, R"({"id":"4f2a9c01d7e35b68","mail":"alex@example.net")"},
  };
  for (const auto& [generation, profile] : kCases) {
    Use(generation);
    // The canned reply has no limit and would stay in force, so the one of the previous row is
    // removed first.
    services_.ClearFaults();
    services_.Inject(IsProfileRequest, standin::fault::Canned(200, profile));
    EXPECT_EQ(host().accounts().Add(generation.connector_key), std::nullopt) << profile;
  }
  EXPECT_THAT(host().accounts().All(), IsEmpty());
}

// Graph's "/me" as it comes: a personal account's "mail" is null, and a work account has one only
// where it has a mailbox. The address is then its principal name.
TEST_F(AccountTest, TakesTheAddressFromMailOrElseFromThePrincipalName) {
  // The expected address comes last in each row. The second row has both fields, and "mail" wins
  // over the principal name. Where "mail" is null, the principal name stands in, for the personal
  // account and for both business generations.
  const std::tuple<Generation, const char*, const char*> kCases[] = {
      {kPersonalGraph,
       R"({"id":"4f2a9c01d7e35b68","displayName":"Alex Rivera","mail":null,)"
       R"("userPrincipalName":"alex.rivera@outlook.com"})",
       "alex.rivera@outlook.com"},
      {kBusinessV2,
       R"({"id":"6e7b768e-07e2-4810-8459-485f84f8f204","displayName":"Alex Rivera",)"
       R"("mail":"alex@example.com","userPrincipalName":"arivera@example.onmicrosoft.com"})",
       "alex@example.com"},
      {kBusinessV2,
       R"({"id":"6e7b768e-07e2-4810-8459-485f84f8f204","displayName":"Alex Rivera",)"
       R"("mail":null,"userPrincipalName":"arivera@example.onmicrosoft.com"})",
       "arivera@example.onmicrosoft.com"},
      {kBusinessV1,
       R"({"id":"6e7b768e-07e2-4810-8459-485f84f8f204","displayName":"Alex Rivera",)"
       R"("mail":null,"userPrincipalName":"arivera@example.onmicrosoft.com"})",
       "arivera@example.onmicrosoft.com"},
  };
  for (const auto& [generation, profile, address] : kCases) {
    SCOPED_TRACE(profile);
    Use(generation);
    services_.ClearFaults();
    services_.Inject(IsProfileRequest, standin::fault::Canned(200, profile));
    const auto id = host().accounts().Add(generation.connector_key);
    ASSERT_TRUE(id);
    EXPECT_EQ(host().accounts().Find(*id)->info.GetStringOrText("tooltip"), address);
  }
}

TEST_F(AccountTest, ABusinessProfileWithoutAddressOrNameStillMakesAnAccount) {
  Use(kBusinessV1);
  // A business account needs only its id, and the missing name and address become a single space
  // instead of an empty text. A personal profile without an address is refused instead.
  services_.Inject(IsProfileRequest,
                   standin::fault::Canned(200, R"({"id":"6e7b768e-07e2-4810-8459-485f84f8f204"})"));
  const standin::Cabinet info = host().accounts().Find(AddAccount())->info;
  EXPECT_EQ(info.GetStringOrText("userName"), " ");
  EXPECT_EQ(info.GetStringOrText("tooltip"), " ");
}

TEST_F(AccountTest, APersonalAccountTakesItsNamesFromEitherGeneration) {
  for (const Generation& generation : {kPersonalGraph, kPersonalLegacy}) {
    Use(generation);
    const standin::Cabinet info = host().accounts().Find(AddAccount())->info;
    EXPECT_EQ(info.GetStringOrText("userName"), "Alex Rivera") << generation.name;
    EXPECT_EQ(info.GetStringOrText("tooltip"), "alex.rivera@example.net") << generation.name;
    EXPECT_EQ(host().accounts().All().back().label, "OneDrive (Personal)");
  }
}

TEST_F(AccountTest, SignsOutOfThePersonalWebSessionAlone) {
  for (const auto& [generation, logout] :
       {std::pair(kPersonalGraph, "https://login.microsoftonline.com/consumers/oauth2/v2.0/logout"),
        std::pair(kPersonalLegacy, "https://login.live.com/oauth20_logout.srf")}) {
    Use(generation);
    Connector().SignOutWebSession();
    EXPECT_THAT(host().web().opened_urls().back(),
                testing::StartsWith(std::string(logout) + "?client_id="));
  }
  // Counted after the personal sign-outs, so an unchanged number shows that the business connector
  // opens no page.
  const std::size_t opened = host().web().opened_urls().size();
  FindStorage(kOneDriveBusinessKey)->SignOutWebSession();
  EXPECT_EQ(host().web().opened_urls().size(), opened);
}

TEST_F(AccountTest, OnePreferenceAndOneToggleSwitchBothConnectorsOff) {
  const auto enabled = [] {
    return std::pair(FindStorage(kOneDriveKey)->IsEnabled(),
                     FindStorage(kOneDriveBusinessKey)->IsEnabled());
  };
  EXPECT_EQ(enabled(), std::pair(true, true));
  host().settings().toggles["ToggleOneDriveConnector"] = false;
  EXPECT_EQ(enabled(), std::pair(false, false));
  // The toggle has to go before the preference is tried, as it would keep both connectors off by
  // itself.
  host().settings().toggles.clear();
  host().settings().preferences.Put("KXGeneral/OneDriveConnectorEnabled", false);
  EXPECT_EQ(enabled(), std::pair(false, false));
}

TEST_F(AccountTest, ABusinessDriveRefusesNewNamesThatOthersTake) {
  TPStorageBase& business = *FindStorage(kOneDriveBusinessKey);
  TPStorageBase& personal = *FindStorage(kOneDriveKey);
  const std::string long_name(260, 'a');
  std::string astral;
  // Each character takes four bytes in UTF-8 and two units in UTF-16, so this name has 600 bytes
  // and 300 units but 150 characters. It is accepted, so the limit of 260 counts characters.
  for (int i = 0; i < 150; ++i) astral += "\xF0\x9F\x98\x80";
  // The flags stand for business, then personal. Business alone refuses the names with a leading
  // dot or tilde, "#" or "%". Both refuse ":", "|", the empty name and 261 letters, one more than
  // the limit.
  const std::tuple<std::string, bool, bool> kNames[] = {
      {"report.pdf", true, true},      {".hidden.pdf", false, true}, {"~lock.pdf", false, true},
      {"a#b.pdf", false, true},        {"50%.pdf", false, true},     {"a:b.pdf", false, false},
      {"a|b.pdf", false, false},       {"", false, false},           {long_name, true, true},
      {long_name + "a", false, false}, {astral, true, true},
  };
  for (const auto& [name, for_business, for_personal] : kNames) {
    EXPECT_EQ(business.IsFileNameValid(name), for_business) << name;
    EXPECT_EQ(personal.IsFileNameValid(name), for_personal) << name;
  }

  // Such a name, once it exists, is the user's to keep.
  Use(kBusinessV1);
  services_.Tree(kOneDriveBusinessKey).Put("50% off #1.pdf", "old");
  const standin::RemoteAccount account = Account(AddAccount());
  // The rule covers new names only: a name of the same pattern is refused here, yet writing to the
  // existing file succeeds.
  EXPECT_FALSE(account.IsFileNameValid("50% off #2.pdf"));
  EXPECT_EQ(account.Write("/50% off #1.pdf", "new"), velmora::kNoError);
  EXPECT_EQ(services_.Tree(kOneDriveBusinessKey).Read("50% off #1.pdf"), "new");
}

// The tenant suffix is a setting, which the host holds.
using BusinessRulesTest = StartedHostTest;

TEST_F(BusinessRulesTest, DropsOnlyTheScopesThatStandForAll) {
  // A scope is dropped when it ends in "/.default", slash included, so a bare ".default" stays.
  // Runs of spaces and tabs come out as one space, with none left at either end.
  const std::pair<const char*, const char*> kScopes[] = {
      {"Files.Read.All Files.ReadWrite User.Read offline_access",
       "Files.Read.All Files.ReadWrite User.Read offline_access"},
      {"https://graph.microsoft.com/.default offline_access", "offline_access"},
      {"/.default", ""},
      {".default", ".default"},
      {"  a   b\tc ", "a b c"},
      {"", ""},
  };
  for (const auto& [scopes, kept] : kScopes) EXPECT_EQ(FilterDefaultScopes(scopes), kept) << scopes;
}

TEST_F(BusinessRulesTest, NamesTheTenantAfterTheHostOfItsSites) {
  const std::tuple<const char*, const char*, const char*> kEndpoints[] = {
      {"https://contoso-my.sharepoint.com/personal/a_b_com/_api/v2.0/me",
       "https://contoso-my.sharepoint.com", "contoso"},
      {"https://graph.microsoft.com/v1.0/me", "https://graph.microsoft.com/.default",
       "graph.microsoft.com/v1.0/me"},
      {"https://contoso-my.sharepoint.com/_api/v2.0/me", "", ""},
      {"", "https://contoso-my.sharepoint.com", ""},
      {"ab", "https://contoso-my.sharepoint.com", ""},
  };
  for (const auto& [endpoint, resource, tenant] : kEndpoints) {
    EXPECT_EQ(ExtractTenantName({endpoint, resource}), tenant) << endpoint;
  }
}

}  // namespace
}  // namespace cirrolink
