#include "connectors/common/microsoft.h"
#include "connectors/onedrive/business_storage.h"
#include "host/protected.h"
#include "platform/platform.h"
#include "tests/connectors/onedrive/onedrive_fixture.h"

namespace cirrolink {
namespace {

using standin::AnalyticsEvent;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr char kMySite[] = "https://example-my.sharepoint.com/personal/alex_example_com";
// The resource is the site's scheme and host alone, with no slash at the end; the checks compare
// it exactly.
constexpr char kMySiteResource[] = "https://example-my.sharepoint.com";

AnalyticsEvent Event(const char* event, const char* value) {
  return {"Connector.OneDrive", event, value};
}

class BusinessTest : public OneDriveTest {
 protected:
  // The cast throws std::bad_cast for any other connector. The fixture starts out on a personal
  // generation, so Use must choose a business one first.
  OneDriveBusinessStorageImpl& Business() {
    return dynamic_cast<OneDriveBusinessStorageImpl&>(Connector());
  }
  // A missing key and an empty value both read as "", so a check against "" does not tell them
  // apart.
  std::string Token(const std::string& id, const char* key) {
    return Auth(id)->tokens().GetStringOrText(key).value_or("");
  }
  // Reads the host's record of the account, not the plug-in's auth info. The id must belong to an
  // existing account, since the result of Find is not checked.
  std::string Label(const std::string& id) { return host().accounts().Find(id)->label; }
  const std::vector<AnalyticsEvent>& Analytics() { return host().journal().analytics; }
};

TEST_F(BusinessTest, FindsTheTenantsOwnDriveAndHoldsATokenForIt) {
  Use(kBusinessV1);
  const std::string id = AddAccount();
  const host::CabinetView services = Auth(id)->tokens().GetCabinet("servicesResponse");
  EXPECT_EQ(services.GetString("serviceEndpointUri"), std::string(kMySite) + "/_api/v2.0/me");
  EXPECT_EQ(services.GetString("serviceResourceId"), kMySiteResource);
  EXPECT_EQ(Token(id, "tenant"), "example");
  EXPECT_EQ(Token(id, "resource"), kMySiteResource);
  EXPECT_EQ(Label(id), "OneDrive (Example Ltd)");
  EXPECT_EQ(host().accounts().Find(id)->info.GetStringOrText("tooltip"), "alex@example.com");
  // Contains looks for one equal event anywhere in the journal, so neither the order of these
  // events nor others between them matter.
  for (const auto& event :
       {Event("GraphAPICreateAccInfo", "Success"), Event("GetTokenAPI", "MSGraph:Success"),
        Event("TeamNameUsed", "OrganizationName"), Event("GetTokenAPI", "MyFiles:Success")}) {
    EXPECT_THAT(Analytics(), Contains(event));
  }

  EXPECT_EQ(Business().GetHomeUrl(Auth(id)), std::string(kMySite) + "/");
  EXPECT_EQ(Token(id, "files_baseUri"), std::string(kMySite) + "/_api/v2.0/me");
  // The discovery is kept with the account.
  ReplaceHost();
  // The new host is wired to the same services_ object, so the drive and the sign-ins it knows
  // outlive the old host.
  host().web().UseSandbox([this](const auto& request) { return services_.Handle(request); });
  Use(kBusinessV1);
  Start();
  Tree().Put("a.pdf", "a");
  EXPECT_EQ(*Account(id).Read("/a.pdf"), "a");
}

TEST_F(BusinessTest, InTheV2GenerationGraphServesEverything) {
  Use(kBusinessV2);
  const std::string id = AddAccount();
  EXPECT_EQ(Token(id, "resource"), GraphDefaultScope());
  // In v2 the API base and the home URL are the same Graph address, whereas in v1 the home URL is
  // the personal site itself.
  EXPECT_EQ(Business().GetApiBaseUri(Auth(id)), GraphBaseUrl() + "me");
  EXPECT_EQ(Business().GetHomeUrl(Auth(id)), GraphBaseUrl() + "me");
  // The drive's token is the one that Graph gave already.
  EXPECT_THAT(Analytics(), Not(Contains(Event("GetTokenAPI", "MyFiles:Success"))));

  // A host that checks no resources wants a new sign-in for such an account, in the v1
  // generation, which it takes from its next start on.
  host().settings().resource_check_for_onedrive_business = false;
  EXPECT_FALSE(Business().NeedsResourceToken(Auth(id)));
  EXPECT_EQ(Account(id).Root().error(), velmora::kFileErrorAccessDenied);
  ReplaceHost();
  // Use is not called again here: it would set v2_for_onedrive_business back to true and hide what
  // the checks below look for.
  host().web().UseSandbox([this](const auto& request) { return services_.Handle(request); });
  Start();
  EXPECT_EQ(host().settings().preferences.Get<bool>("KXGeneral/UseOneDriveV2Endpoint"), false);
  EXPECT_FALSE(host().settings().v2_for_onedrive_business);
  Tree().Put("a.pdf", "a");
  // generation_ still says v2, but AddAccount and Account read only its connector key, which both
  // business generations share.
  EXPECT_EQ(*Account(AddAccount()).Read("/a.pdf"), "a");
}

TEST_F(BusinessTest, SwitchesTheTokenBetweenResources) {
  Use(kBusinessV1);
  const std::string id = AddAccount();
  const AuthInfoPtr auth = Auth(id);
  // Cancelled is a result that no check in this test expects, so it cannot pass for an answer of
  // GetTokenForResource.
  const auto refresh = [&](std::string_view resource) {
    return host::Protected(StorageResult::Cancelled,
                           [&] { return Business().GetTokenForResource(auth, resource); });
  };
  services_.ClearLog();
  // The account already holds the token for this resource, so the answer is NotModified and no
  // request goes out.
  EXPECT_EQ(refresh(kMySiteResource), StorageResult::NotModified);
  EXPECT_THAT(services_.Log(), IsEmpty());

  EXPECT_EQ(refresh(GraphRootUrl()), StorageResult::Success);
  const auto sent = services_.Log(standin::Requests("POST", "/common/oauth2/token"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(standin::http::DecodeForm(sent[0].body)->at("resource"), GraphRootUrl());
  EXPECT_EQ(Token(id, "resource"), GraphRootUrl());
  // The host's store has it too, with the refresh token that came with it.
  const auto stored = host().accounts().Find(id)->info.Get<standin::Cabinet>("clientData");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetStringOrText("resource"), GraphRootUrl());

  // The drive refuses a token for Graph; the account must switch back to list it.
  EXPECT_EQ(refresh(kMySiteResource), StorageResult::Success);
  Tree().Put("a.pdf", "");
  EXPECT_EQ(Account(id).Root()->ListNames()->size(), 1u);
  // An empty resource is turned down as a bad request and does not count as the one already held.
  EXPECT_EQ(refresh(""), StorageResult::BadRequest);

  // A reply without a token changes nothing, by either way of asking.
  const std::string held = Auth(id)->GetAccessToken(/*allow_refresh=*/false).value;
  // The reply has status 200, a resource and a lifetime but no access token, so success cannot be
  // judged by the status alone. It answers both calls below.
  services_.Inject(
      standin::Requests("POST", "/common/oauth2/token"),
      standin::fault::Canned(200, R"({"resource":"https://graph","expires_in":3600})"));
  EXPECT_EQ(refresh(GraphRootUrl()), StorageResult::Failure);
  // The call gets a copy that it could overwrite, while held stays as the value to compare with.
  std::string token = held;
  EXPECT_EQ(host::Protected(StorageResult::Cancelled,
                            [&] { return Business().RefreshAccessToken(token, auth->tokens()); }),
            StorageResult::Failure);
  EXPECT_EQ(token, held);
  EXPECT_EQ(Token(id, "resource"), kMySiteResource);
  EXPECT_EQ(Auth(id)->GetAccessToken(/*allow_refresh=*/false).value, held);
}

TEST_F(BusinessTest, RenewsForTheResourceOrTheScopesThatTheAccountLastUsed) {
  for (const Generation& generation : {kBusinessV1, kBusinessV2}) {
    Use(generation);
    const std::string id = AddAccount();
    services_.ClearLog();
    // Two hours on, the held token counts as expired, so the listing has to renew it first.
    platform::SetClock(platform::Now() + 2 * 3600);
    Tree().Put("a.pdf", "");
    EXPECT_TRUE(Account(id).Root()->ListNames()) << generation.name;
    // The clock is put back before the ASSERT_EQ below, which could leave the test early.
    platform::SetClock(std::nullopt);

    const auto sent = services_.Log(standin::Requests("POST", "token"));
    ASSERT_EQ(sent.size(), 1u) << generation.name;
    const auto form = *standin::http::DecodeForm(sent[0].body);
    // The two generations exclude each other's field: v1 renews by resource and sends no scope, v2
    // renews by scope and sends no resource. V2 must also name the single scopes, although the
    // account's resource entry holds the default scope.
    if (generation.business_v2) {
      EXPECT_FALSE(form.contains("resource"));
      EXPECT_EQ(form.at("scope").find(".default"), std::string::npos) << form.at("scope");
      EXPECT_THAT(form.at("scope"), testing::HasSubstr("Files.ReadWrite"));
    } else {
      EXPECT_EQ(form.at("resource"), kMySiteResource);
      EXPECT_FALSE(form.contains("scope"));
    }
  }
}

TEST_F(BusinessTest, ARefusedRefreshSignsTheAccountOut) {
  Use(kBusinessV1);
  const std::string id = AddAccount();
  // The later clock forces a renewal and the revoked tokens make the service refuse it. The
  // listing then fails and the auth info is emptied.
  services_.OAuth(kOneDriveBusinessKey).RevokeTokens();
  platform::SetClock(platform::Now() + 2 * 3600);
  EXPECT_FALSE(Account(id).Root()->ListNames());
  platform::SetClock(std::nullopt);
  EXPECT_TRUE(Auth(id)->IsEmpty());
}

TEST_F(BusinessTest, NamesTheOrganizationAfterTheTenantWhenGraphWillNot) {
  Use(kBusinessV1);
  // The fault has to be in place before AddAccount, because the organization is looked up during
  // sign-in. The label then falls back from "Example Ltd" to the tenant "example".
  services_.Inject(standin::Requests("GET", "/organization"), standin::fault::Status(500));
  const std::string id = AddAccount();
  EXPECT_EQ(Label(id), "OneDrive (example)");
  EXPECT_THAT(Analytics(), Contains(Event("TeamNameUsed", "TenantName")));
}

TEST_F(BusinessTest, TellsWhetherTheAccountIsRefusedASharedFile) {
  Use(kBusinessV1);
  // The Graph token is fetched into a separate auth info object made from the account's.
  const AuthInfoPtr graph = std::make_shared<TPStorageAuthInfo>(*Auth(AddAccount()));
  ASSERT_EQ(host::Protected(StorageResult::Cancelled,
                            [&] { return Business().GetTokenForResource(graph, GraphRootUrl()); }),
            StorageResult::Success);
  microsoft_.Library().tree().Put("shared.pdf", "");
  Tree().Put("mine.pdf", "");
  // True means refused, and only the library's file gives it. False does not prove that the file
  // exists: a missing file and an empty address give it too.
  const auto refused = [&](const std::string& url) {
    return host::Protected(true, [&] { return Business().GetSharedFileMetadata(graph, url); });
  };
  EXPECT_TRUE(refused(microsoft_.Library().WebUrl("shared.pdf")));
  EXPECT_FALSE(refused(microsoft_.BusinessDrive().WebUrl("mine.pdf")));
  EXPECT_FALSE(refused(microsoft_.BusinessDrive().WebUrl("none.pdf")));
  EXPECT_FALSE(refused(""));
}

// A v2 sign-in learns no tenant: a link to the tenant's hosts has the account ask Graph where its
// drive opens, and keep the answer. Without an answer there is no token.
TEST_F(BusinessTest, AV2AccountLearnsItsTenantsHostsFromItsDriveWhenALinkNeedsThem) {
  Use(kBusinessV2);
  const std::string id = AddAccount();
  EXPECT_EQ(Token(id, "driveWebHost"), "");
  const auto open = [&](const std::string& address) {
    // OpenByUrl writes the token into the cabinet it is given, so Has must be read in a later
    // statement than the call.
    standin::Cabinet parameters = {{"fileUrl", address}};
    const std::int16_t answer = *Account(id).OpenByUrl(parameters);
    return std::pair(answer, parameters.Has("accessToken"));
  };
  // Only the address that ends right after "drive" counts; requests for items below it do not.
  const auto drive_asked = [&] {
    return services_
        .Log([](const standin::http::Request& request) {
          return request.method == "GET" && request.url.ends_with("/v1.0/me/drive");
        })
        .size();
  };
  const std::string own = std::string(kMySite) + "/Documents/Plan.pdf";
  const std::string team = standin::microsoft::kTeamSiteUrl + std::string("/Plan.pdf");

  services_.ClearLog();
  // An address without a host needs no knowledge of the tenant, so it opens without asking for the
  // drive.
  EXPECT_EQ(open("/me/drive/items/1"), std::pair(std::int16_t{1}, true));
  EXPECT_EQ(drive_asked(), 0u);
  // The count of 1 spends the fault on the first question. The total of drive questions goes from
  // 0 to 1 with the failed open and to 2 with the retry, and stays at 2 for the team site and for
  // the other tenant's link, which are judged by the host learned by then.
  services_.Inject(
      [](const standin::http::Request& request) { return request.url.ends_with("/me/drive"); },
      standin::fault::Status(503), 1);
  EXPECT_EQ(open(own), std::pair(std::int16_t{0}, false));
  EXPECT_EQ(drive_asked(), 1u);

  EXPECT_EQ(open(own), std::pair(std::int16_t{1}, true));
  EXPECT_EQ(open(team), std::pair(std::int16_t{1}, true));
  EXPECT_EQ(open("https://other-my.sharepoint.com/personal/sam_other_com/Documents/Plan.pdf"),
            std::pair(std::int16_t{0}, false));
  EXPECT_EQ(drive_asked(), 2u);
  EXPECT_EQ(Token(id, "driveWebHost"), "example-my.sharepoint.com");

  // The host keeps what was learned.
  ReplaceHost();
  host().web().UseSandbox([this](const auto& request) { return services_.Handle(request); });
  Use(kBusinessV2);
  Start();
  services_.ClearLog();
  EXPECT_EQ(open(team), std::pair(std::int16_t{1}, true));
  EXPECT_EQ(drive_asked(), 0u);
}

TEST_F(BusinessTest, OpensASharedFileByItsAddressAfterASecondSignIn) {
  Use(kBusinessV1);
  // This must follow Use, which sets the switch to false for v1.
  host().settings().resource_check_for_onedrive_business = true;
  const std::string id = AddAccount();
  microsoft_.Library().tree().Put("shared.pdf", "");

  standin::Cabinet parameters = {{"fileUrl", microsoft_.Library().WebUrl("shared.pdf")}};
  EXPECT_EQ(*Account(id).OpenByUrl(parameters), 1);
  // The first sign-in is AddAccount's. The second comes from the open itself and asks for the v2
  // scopes, and the preference for v2 is then on.
  ASSERT_EQ(host().web().sign_ins().size(), 2u);
  EXPECT_EQ(host().web().sign_ins()[1].authorize.GetStringOrText("scope"),
            "Files.Read.All Files.ReadWrite User.Read offline_access");
  EXPECT_EQ(host().settings().preferences.Get<bool>("KXGeneral/UseOneDriveV2Endpoint"), true);
  EXPECT_TRUE(parameters.GetStringOrText("accessToken"));
}

TEST_F(BusinessTest, AGraphTokenRefusedDuringAnOpenByAddressLeavesTheAccountSignedIn) {
  Use(kBusinessV1);
  const std::string id = AddAccount();
  microsoft_.Library().tree().Put("shared.pdf", "");
  // Unlike a refused refresh, a 401 for the shared file must not empty the auth info. The listing
  // at the end shows that the account can still reach its own drive.
  services_.Inject(standin::Requests("GET", "/shares/"), standin::fault::Status(401));

  standin::Cabinet parameters = {{"fileUrl", microsoft_.Library().WebUrl("shared.pdf")}};
  EXPECT_EQ(*Account(id).OpenByUrl(parameters), 1);
  EXPECT_FALSE(Auth(id)->IsEmpty());
  Tree().Put("a.pdf", "");
  EXPECT_TRUE(Account(id).Root()->ListNames());
}

}  // namespace
}  // namespace cirrolink
