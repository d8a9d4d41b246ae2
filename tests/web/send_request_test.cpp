/*
 * Checks what SendRequest does around a request: when it refuses to send, which hosts get the
 * token, when a 401 signs the account out, and what it reports. The fixture signs in one account
 * through the test connector and listens for its events. Tests then steer the service's switches,
 * or replace the transport altogether, and compare the reply, the recorded requests, the events
 * and the stored tokens. ReportedRequestTest runs the same fixture with the harness on.
 */
#include "web/send_request.h"

#include <gmock/gmock.h>

#include "connectors/common/tokens.h"
#include "core/accounts/account_manager.h"
#include "host/protected.h"
#include "platform/platform.h"
#include "tests/support/connector_test.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class PlainRequest final : public UnAuthenticatedWebRequest {
 public:
  explicit PlainRequest(std::string url, bool is_upload_address = false) {
    url_ = std::move(url);
    is_upload_address_ = is_upload_address;
  }
};

struct Listener final : TPStorageListener {
  void OnStorageEvent(const std::string& connector_key, const std::string& account_id) override {
    heard.emplace_back(connector_key, account_id);
  }
  std::vector<std::pair<std::string, std::string>> heard;
};

class SendRequestTest : public ConnectorTest {
 protected:
  void SetUp() override {
    StartWithTestConnector();
    connector_->AddListener(&listener_);
    const auto id = AddAccount();
    ASSERT_TRUE(id);
    id_ = *id;
    // Adding the account sends requests of its own; clearing them leaves the tests with only what
    // they cause themselves.
    host().web().requests().clear();
  }
  // The listener is a member of the fixture, so the connector must let go of its address before
  // the fixture is destroyed.
  void TearDown() override { connector_->RemoveListener(&listener_); }

  AuthInfoPtr auth() { return Account(id_).auth; }

  // Expects that nothing is raised. If something is, the response stays null, which the callers
  // would then dereference, so use this only for requests that should yield a status.
  WebResponsePtr<EmptyResponse> Send(const WebRequestPtr& request) {
    WebResponsePtr<EmptyResponse> response;
    EXPECT_EQ(host::Attempt([&] { response = SendRequest(request, MakeResponse<EmptyResponse>); }),
              0);
    return response;
  }

  std::string id_;
  Listener listener_;
};

TEST_F(SendRequestTest, ARequestThatCannotBeSentGetsAStatusOfItsOwn) {
  ASSERT_EQ(Send(nullptr)->status, 400);
  ASSERT_EQ(Send(std::make_shared<PlainRequest>(""))->status, 400);
  // A null auth raises an error and gives no status, so this goes through Attempt directly and not
  // through Send.
  EXPECT_EQ(host::Attempt([&] { connector_->FetchUser(nullptr); }), velmora::kErrorBadArgument);

  // The token is about to end, and its refresh fails.
  platform::SetClock(platform::Now() + 3000);
  // The two refusals come back differently: 410 from the token address becomes kEndpointGone, 503
  // becomes kNotSent. Neither counts as a lost sign-in, so the listener hears nothing.
  service_.token_status = 410;
  EXPECT_EQ(FetchUser(auth())->status, http::kEndpointGone);
  service_.token_status = 503;
  EXPECT_EQ(FetchUser(auth())->status, http::kNotSent);
  EXPECT_THAT(listener_.heard, IsEmpty());

  // The account has lost its tokens: it hears so once.
  auth()->Clear();
  // This 401 is made without asking the service, which is why it carries no headers.
  const auto response = FetchUser(auth());
  EXPECT_EQ(response->status, 401);
  EXPECT_THAT(response->headers, IsEmpty());
  EXPECT_THAT(listener_.heard, ElementsAre(Pair(kTestConnectorKey, id_)));

  // Only the refreshes went out.
  for (const auto& request : host().web().requests()) {
    EXPECT_EQ(request.url, "https://login.cirrolink.test/token");
  }
}

TEST_F(SendRequestTest, A401SignsTheAccountOutOnceAndIsReturnedAsItCame) {
  service_.oauth().ExpireTokens();
  // A copy of the tokens, made to be sent for another resource, speaks for that request alone.
  EXPECT_EQ(FetchUser(std::make_shared<TPStorageAuthInfo>(*auth()))->status, 401);
  EXPECT_THAT(listener_.heard, IsEmpty());
  EXPECT_FALSE(Account(id_).HasNoAuthInfo());

  const auto response = FetchUser(auth());
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 401);
  EXPECT_THAT(listener_.heard, ElementsAre(Pair(kTestConnectorKey, id_)));
  EXPECT_TRUE(Account(id_).HasNoAuthInfo());
  EXPECT_FALSE(StoredTokens(id_).Has("accessToken"));

  // A request without a token signs nobody out.
  listener_.heard.clear();
  // The 401 now comes from the token address, for a form request that carries no account, so there
  // is nobody to sign out.
  service_.token_status = 401;
  const auto refresh = std::make_shared<FormRequest>("https://login.cirrolink.test/token",
                                                     Form{{"grant_type", "refresh_token"}});
  EXPECT_EQ(Send(refresh)->status, 401);
  EXPECT_THAT(listener_.heard, IsEmpty());
}

TEST_F(SendRequestTest, OnlyTheServicesOwnHostsAreGivenTheToken) {
  // Every address answers 401, as a strict upload host would to a token.
  host().web().SetTransport([](const standin::http::Request&) {
    return standin::http::Reply{401, {}, standin::http::MakeBody("{}")};
  });
  struct Case {
    std::string url;
    bool with_token;
  };
  // The rows differ from the service's address in scheme, host suffix, place (only in the query),
  // user info and port. The last one matches, as host names ignore case and 443 is the default
  // port of https. It must stay last: its 401 signs the account out, and HasNoAuthInfo would then
  // be true for any row after it.
  const Case cases[] = {
      {"http://api.cirrolink.test/me", false},
      {"https://api.cirrolink.test.example.net/me", false},
      {"https://example.net/?https://api.cirrolink.test/", false},
      {"https://user@api.cirrolink.test/me", false},
      {"https://api.cirrolink.test:8443/me", false},
      {"https://API.cirrolink.test:443/me", true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.url);
    host().web().requests().clear();
    FetchUser(auth(), each.url);
    // Checks whatever went out; a row whose request is never sent has no header to look at.
    for (const auto& sent : host().web().requests()) {
      EXPECT_EQ(sent.headers.contains("Authorization"), each.with_token);
    }
    // A 401 from elsewhere says nothing about the account.
    EXPECT_EQ(Account(id_).HasNoAuthInfo(), each.with_token);
  }
  // Six addresses make one event, from the single row that carried the token.
  EXPECT_THAT(listener_.heard, ElementsAre(Pair(kTestConnectorKey, id_)));
}

TEST_F(SendRequestTest, TheServicesHostsAreSettings) {
  // The key is the section and the setting's name, here "Cirrolink/TestDriveApiHost".
  host().settings().preferences.Put(std::string("Cirrolink/") + kTestApiHostSetting.key,
                                    std::string("api.example.org"));
  host().web().SetTransport([](const standin::http::Request&) {
    return standin::http::Reply{200, {}, standin::http::MakeBody("{}")};
  });
  FetchUser(auth());
  FetchUser(auth(), "https://api.cirrolink.test/me");
  const auto& sent = host().web().requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, "https://api.example.org/me");
  EXPECT_TRUE(sent[0].headers.contains("Authorization"));
  // The setting replaces the default host and does not add to it, so the former address is now a
  // foreign one and gets no token.
  EXPECT_FALSE(sent[1].headers.contains("Authorization"));
}

class ReportedRequestTest : public SendRequestTest {
 protected:
  // Set in the constructor because SetUp, which starts the host, runs after it.
  ReportedRequestTest() { with_harness = true; }

  // Flattens all reports into one list of pairs in order, so a report with a url and a statusCode
  // adds two entries. Tests can then compare several reports at once.
  std::vector<std::pair<std::string, std::string>> Reported() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& report : host().harness().Reports("ReportWebRequest")) {
      for (const auto& [key, value] : report.entries()) entries.emplace_back(key, value.ToString());
    }
    return entries;
  }
};

TEST_F(ReportedRequestTest, AReportNamesTheRequestButNoSecret) {
  // Signing in during SetUp may have been reported already, so only the entries after this count
  // are compared.
  const std::size_t before = Reported().size();
  // The secret parameters keep their names and lose their values, while a=1 and b=2 stay whole.
  Send(std::make_shared<PlainRequest>(
      "https://login.cirrolink.test/x?a=1&client_secret=S1&refresh_token=R1&token=T1&b=2"));
  // The flag marks an upload address, whose whole query is left out of the report: "?sig=S2"
  // disappears, name and all.
  Send(std::make_shared<PlainRequest>("https://up.example.net/s/7?sig=S2", true));
  FetchUser(auth());

  const auto reported = Reported();
  EXPECT_THAT(
      std::vector(reported.begin() + static_cast<std::ptrdiff_t>(before), reported.end()),
      ElementsAre(Pair("url",
                       "https://login.cirrolink.test/x?a=1&client_secret=&"
                       "refresh_token=&token=&b=2"),
                  Pair("statusCode", "404"), Pair("url", "https://up.example.net/s/7"),
                  Pair("statusCode", "404"), Pair("url", "https://api.cirrolink.test/me"),
                  Pair("auth_header", "authorization value set"), Pair("statusCode", "200")));
}

TEST_F(ReportedRequestTest, AReplyThatBreaksOffIsNoReply) {
  // The header promises 40 bytes and the body has 15, so the reply counts as cut short although
  // its status is 200 and its JSON is complete. The caller gets null, and the report says -1.
  host().web().SetTransport([](const standin::http::Request&) {
    return standin::http::Reply{
        200, {{"Content-Length", "40"}}, standin::http::MakeBody(R"({"id":"u-1001"})")};
  });
  EXPECT_EQ(FetchUser(auth()), nullptr);
  EXPECT_THAT(Reported().back(), Pair("statusCode", "-1"));
}

}  // namespace
}  // namespace cirrolink
