#include "core/accounts/sign_in.h"

#include <gmock/gmock.h>

#include "core/accounts/account_manager.h"
#include "core/messages/messages.h"
#include "host/protected.h"
#include "standin/http/sandbox_clients.h"
#include "tests/support/connector_test.h"

namespace cirrolink {
namespace {

using standin::AnalyticsEvent;
using standin::Cabinet;
using testing::ElementsAre;
using testing::IsEmpty;

std::string Message(MessageId id) {
  std::string text;
  host::Attempt([&] { text = LoadLocalizedString(id); });
  return text;
}

class SignInTest : public StartedConnectorTest {
 protected:
  std::vector<AnalyticsEvent> Authentications() {
    std::vector<AnalyticsEvent> events;
    for (const AnalyticsEvent& event : host().journal().analytics) {
      if (event.event == "Authentication") events.push_back(event);
    }
    return events;
  }

  void UseBrowserWorkflow() {
    host().settings().preferences.Put("FeatureLockdown/Services/BrowserConnectorSigninWorkflow",
                                      true);
  }
};

TEST_F(SignInTest, TheHostsWindowSignsInWithPkce) {
  ASSERT_TRUE(AddAccount());
  ASSERT_EQ(host().web().sign_ins().size(), 1u);
  const standin::SignInCall& call = host().web().sign_ins().front();
  EXPECT_EQ(call.configuration,
            (Cabinet{{"client_id", std::string(kTestClientId)},
                     {"client_secret", std::string(kTestClientSecret)},
                     {"authorizeURL", std::string("https://login.cirrolink.test/authorize")},
                     {"accesstokenURL", std::string("https://login.cirrolink.test/token")},
                     {"redirect_uri", std::string("velmora2021.oauth2://testlogin/")}}));
  Cabinet authorize = call.authorize;
  authorize.Remove("state");
  EXPECT_EQ(authorize, (Cabinet{{"scope", std::string("files offline")},
                                {"response_type", std::string("code")},
                                {"window_width", 650},
                                {"window_height", 750},
                                {"iswindowresizable", true},
                                {"removeSessionOnClose", true},
                                {"showCancelButtonIfIdle", true},
                                {"isConnectorSignIn", true},
                                {"isPKCEWorkflow", true},
                                {"code_challenge", std::string()},
                                {"code_challenge_method", std::string("S256")},
                                {"access_type", std::string("offline")}}));
  EXPECT_EQ(call.token, (Cabinet{{"isPKCEWorkflow", true},
                                 {"code_verifier", std::string()},
                                 {"grant_type", std::string("authorization_code")}}));
  EXPECT_THAT(Authentications(),
              ElementsAre(AnalyticsEvent{"Connector.TestDrive", "Authentication", "Success"}));
}

TEST_F(SignInTest, EachSignInInTheHostsWindowHasAStateOfItsOwn) {
  ASSERT_TRUE(AddAccount());
  ASSERT_TRUE(AddAccount());
  ASSERT_EQ(host().web().sign_ins().size(), 2u);
  const auto first = host().web().sign_ins()[0].authorize.Get<std::string>("state");
  const auto second = host().web().sign_ins()[1].authorize.Get<std::string>("state");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;
  EXPECT_NE(*first, *second);

  // The relay of the browser workflow is given the application's name.
  UseBrowserWorkflow();
  AddAccount();
  EXPECT_EQ(host().web().sign_ins().back().authorize.Get<std::string>("state"), "velmora");
}

TEST_F(SignInTest, TheBrowserWorkflowGoesThroughTheRelayWithoutPkce) {
  UseBrowserWorkflow();
  EXPECT_FALSE(AddAccount());  // This service will not do without PKCE.
  ASSERT_EQ(host().web().sign_ins().size(), 1u);
  const standin::SignInCall& call = host().web().sign_ins().front();
  EXPECT_EQ(call.configuration.Get<std::string>("redirect_uri"),
            standin::sandbox::kRedirectRelay.value);
  for (const char* key : {"isConnectorSignIn", "isPKCEWorkflow", "code_challenge"}) {
    EXPECT_FALSE(call.authorize.Has(key)) << key;
  }
  EXPECT_EQ(call.token, (Cabinet{{"grant_type", std::string("authorization_code")}}));
}

TEST_F(SignInTest, EachFailureIsToldItsOwnWay) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> outcomes;  // Of the analytics event.
    std::optional<MessageId> alert;
  };
  const Case cases[] = {
      {"denied", [&] { service_.oauth().Deny(); }, {"Failure:UserDeniedAccess"}, std::nullopt},
      {"closed",
       [&] { host().web().browser = [](const std::string&) { return std::nullopt; }; },
       {"Failure:UserClosedWindow"},
       std::nullopt},
      {"offline",
       [&] { host().web().SetTransport([](const auto&) { return std::nullopt; }); },
       {},
       MessageId::kNoInternet},
      // A token reply without a token is no success.
      {"no token",
       [&] { service_.omit_access_token = true; },
       {"Failure:GeneralError"},
       MessageId::kAddAccountFailed},
      {"retired",
       [&] { service_.token_status = 410; },
       {"Failure:GeneralError"},
       MessageId::kOutdatedVersion},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    host().journal().analytics.clear();
    host().alerts().shown.clear();
    host().web().browser = nullptr;
    host().web().SetTransport(transport_);
    service_.oauth().Deny(false);
    service_.omit_access_token = false;
    service_.token_status.reset();
    each.arrange();

    EXPECT_FALSE(AddAccount());
    std::vector<std::string> outcomes;
    for (const AnalyticsEvent& event : Authentications()) outcomes.push_back(event.value);
    EXPECT_EQ(outcomes, each.outcomes);
    // Before the product's name.
    const std::string alert = each.alert ? Message(*each.alert).substr(0, 30) : "";
    const auto messages = host().alerts().Messages();
    if (each.alert) {
      EXPECT_THAT(messages, ElementsAre(testing::StartsWith(alert)));
    } else {
      EXPECT_THAT(messages, IsEmpty());
    }
  }
  EXPECT_THAT(host().accounts().All(), IsEmpty());
}

class AutomatedSignInTest : public ConnectorTest {
 protected:
  AutomatedSignInTest() {
    host().harness().Install();
    StartWithTestConnector();  // With the browser workflow, which is the harness's default.
  }
};

TEST_F(AutomatedSignInTest, TheHarnessMayAskForTheAddressAndHandOverTheTokens) {
  Cabinet parameters = {{"authStepToPerform", std::string("getAuthURL")}};
  EXPECT_FALSE(host().accounts().Add(kTestConnectorKey, &parameters));
  EXPECT_EQ(parameters.Get<standin::Text>("authLaunchURL"),
            standin::Text{"https://login.cirrolink.test/authorize?client_id=test-client"
                          "&redirect_uri=https%3A%2F%2Frelay.example.com%2F&response_type=code"
                          "&state=velmora&scope=files%20offline"});

  const standin::Tokens tokens =
      service_.oauth().Issue({.user = kTestUser, .client_id = kTestClientId});
  const auto id = host().accounts().Add(
      kTestConnectorKey, Cabinet{{"accountInfo", Cabinet{{"access_token", tokens.access_token},
                                                         {"refresh_token", tokens.refresh_token},
                                                         {"expires_in", std::string("3600")}}}});
  ASSERT_TRUE(id);
  EXPECT_THAT(host().web().sign_ins(), IsEmpty());
  EXPECT_EQ(Account(*id).user_id, kTestUser.id);
  EXPECT_EQ(StoredTokens(*id).Get<standin::Text>("refreshToken"),
            standin::Text{tokens.refresh_token});
}

TEST_F(AutomatedSignInTest, TheHarnessMayConfigureAnAccountOrChangeIt) {
  const Cabinet info = {{"userId", standin::Text{"u9"}},
                        {"label", standin::Text{"Nine"}},
                        {"clientData", Cabinet{{"accessToken", standin::Text{"a9"}}}}};
  const auto id = host().accounts().Add(
      kTestConnectorKey,
      Cabinet{{"authStepToPerform", std::string("configureAccount")}, {"accountInfo", info}});
  ASSERT_TRUE(id);
  EXPECT_EQ(Account(*id).label, "Nine");

  EXPECT_EQ(
      host().accounts().Add(kTestConnectorKey,
                            Cabinet{{"authStepToPerform", std::string("updateAcccountInfo")},
                                    {"accountId", standin::Text{*id}},
                                    {"accountInfo", Cabinet{{"tooltip", standin::Text{"t"}}}}}),
      id);
  EXPECT_EQ(Account(*id).tooltip, "t");
  EXPECT_EQ(Account(*id).label, "Nine");
  EXPECT_EQ(StoredInfo(*id).Get<standin::Text>("tooltip"), standin::Text{"t"});
  EXPECT_THAT(host().web().sign_ins(), IsEmpty());
}

}  // namespace
}  // namespace cirrolink
