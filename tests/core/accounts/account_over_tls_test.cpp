// An account's whole life, over real TLS: sign-in, a restart, a refresh, and the 401 that ends it.

#include <gmock/gmock.h>

#include "core/accounts/account_manager.h"
#include "platform/platform.h"
#include "standin/http/url.h"
#include "tests/support/connector_test.h"
#include "tests/support/tls_sandbox.h"

namespace cirrolink {
namespace {

using testing::HasSubstr;
using testing::Not;

class AccountOverTlsTest : public ConnectorTest {
 protected:
  AccountOverTlsTest() {
    with_harness = true;
    transport_ = sandbox_.Transport();
    StartWithTestConnector();
  }

  // Checks what this host has logged, reported and told analytics. Each host starts afresh.
  void ExpectNoSecretShown() {
    std::vector<std::string> shown;
    for (const auto& line : host().journal().log) shown.push_back(line.text);
    for (const auto& event : host().journal().analytics) {
      shown.push_back(event.scope + " " + event.event + " " + event.value);
    }
    for (const auto& report : host().harness().Reports("ReportWebRequest")) {
      for (const auto& [key, value] : report.entries())
        shown.push_back(key + " " + value.ToString());
    }
    ASSERT_THAT(shown, Not(testing::IsEmpty()));

    std::vector<std::string> secrets = service_.oauth().issued_tokens();
    secrets.push_back(kTestClientSecret);
    for (const std::string& secret : secrets) {
      EXPECT_THAT(shown, testing::Each(Not(HasSubstr(secret))));
      EXPECT_THAT(shown, testing::Each(Not(HasSubstr(standin::http::Encode(secret)))));
    }
  }

  void RestartShowingNoSecret() {
    ExpectNoSecretShown();
    Restart();
  }

  const TlsSandbox sandbox_{[this](const auto& request) { return service_.Handle(request); }};
};

TEST_F(AccountOverTlsTest, SignsInWithPkceAndKeepsTheAccountUntilTheServiceRefusesIt) {
  const auto id = AddAccount();
  ASSERT_TRUE(id);
  const std::string& authorize = host().web().requests().at(0).url;
  EXPECT_THAT(authorize, HasSubstr("code_challenge="));
  EXPECT_THAT(authorize, HasSubstr("code_challenge_method=S256"));
  EXPECT_EQ(Account(*id).user_id, kTestUser.id);
  EXPECT_EQ(Account(*id).label, "Test Drive (Personal)");
  const std::string first_refresh_token = service_.oauth().issued_tokens().at(1);
  RestartShowingNoSecret();

  // The stored account comes back with its tokens, which still serve.
  ASSERT_TRUE(Account(*id).auth);
  auto user = FetchUser(Account(*id).auth);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->status, 200);
  EXPECT_EQ(user->payload.login, kTestUser.email);
  EXPECT_EQ(connector_->refresh_calls(), 0);

  // Ten minutes before the token ends, the first request renews it, and the account is stored.
  platform::SetClock(platform::Now() + 3000);
  for (int i = 0; i < 2; ++i) {
    user = FetchUser(Account(*id).auth);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->status, 200);
  }
  EXPECT_EQ(service_.oauth().refresh_count(), 1);
  const auto& issued = service_.oauth().issued_tokens();
  ASSERT_EQ(issued.size(), 4u);
  EXPECT_EQ(StoredTokens(*id).Get<standin::Text>("accessToken"), standin::Text{issued.at(2)});
  EXPECT_EQ(StoredTokens(*id).Get<standin::Text>("refreshToken"), standin::Text{issued.at(3)});
  EXPECT_NE(issued.at(3), first_refresh_token);
  RestartShowingNoSecret();

  // The first refresh token is spent: only the stored one can renew the token again.
  platform::SetClock(platform::Now() + 6000);
  user = FetchUser(Account(*id).auth);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->status, 200);
  EXPECT_EQ(service_.oauth().refresh_count(), 2);

  // A 401 signs the account out, here and in the store.
  service_.oauth().ExpireTokens();
  user = FetchUser(Account(*id).auth);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->status, 401);
  EXPECT_TRUE(Account(*id).HasNoAuthInfo());
  EXPECT_EQ(StoredTokens(*id), (standin::Cabinet{{"accountType", false}}));

  // Nothing is sent for the account any more.
  const std::size_t sent = host().web().requests().size();
  user = FetchUser(Account(*id).auth);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->status, 401);
  EXPECT_EQ(host().web().requests().size(), sent);
  RestartShowingNoSecret();
  EXPECT_TRUE(Account(*id).HasNoAuthInfo());
}

}  // namespace
}  // namespace cirrolink
