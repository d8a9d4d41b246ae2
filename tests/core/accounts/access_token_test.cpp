#include <gmock/gmock.h>

#include "core/accounts/account_manager.h"
#include "core/storage/auth_info.h"
#include "host/protected.h"
#include "platform/platform.h"
#include "standin/host/accounts/account_file.h"
#include "tests/support/connector_test.h"

namespace cirrolink {
namespace {

// 2039, when seconds since 1970 no longer fit into 32 bits.
constexpr std::int64_t kAfter2038 = 2'200'000'000;

class AccessTokenTest : public StartedConnectorTest {
 protected:
  AccessTokenTest() { platform::SetClock(kAfter2038); }

  // Tokens that the service has issued, not yet held by any account.
  AuthInfoPtr Issued(std::int64_t lifetime = 3600) {
    const standin::Tokens tokens =
        service_.oauth().Issue({.user = kTestUser, .client_id = kTestClientId});
    return connector_->CreateAuthInfo({.access_token = tokens.access_token,
                                       .refresh_token = tokens.refresh_token,
                                       .expires_in = lifetime});
  }

  bool IsExpiring(const TPStorageAuthInfo& auth) { return connector_->IsTokenExpiring(auth); }

  TokenResult GetAccessToken(const AuthInfoPtr& auth, bool allow_refresh = true) {
    TokenResult token;
    EXPECT_EQ(host::Attempt([&] { token = auth->GetAccessToken(allow_refresh); }), 0);
    return token;
  }
};

TEST_F(AccessTokenTest, ExpiresFifteenMinutesEarly) {
  const auto auth = std::make_shared<TPStorageAuthInfo>(
      kTestConnectorKey, "t", host::Protected(host::Cabinet(), host::MakeCabinet));
  EXPECT_FALSE(IsExpiring(*auth));
  struct Case {
    std::int64_t seconds;
    bool expiring;
  };
  for (const Case& each : {Case{899, true}, Case{900, false}, Case{-5, true}}) {
    host::Attempt([&] { PutTokenExpiry(auth->tokens(), each.seconds); });
    EXPECT_EQ(IsExpiring(*auth), each.expiring) << each.seconds;
    EXPECT_EQ(auth->tokens().GetText(kExpiresInKey), std::to_string(each.seconds));
    EXPECT_EQ(auth->tokens().GetText(kExpiresAtKey), std::to_string(kAfter2038 + each.seconds));
  }

  // Stored as anything but a text, the expiry counts for nothing.
  host::Attempt([&] { auth->tokens().PutInt64(kExpiresAtKey, 0); });
  EXPECT_FALSE(IsExpiring(*auth));
}

TEST_F(AccessTokenTest, IsRefreshedOnlyWhenItMustAndAllowedTo) {
  const auto id = AddAccount();
  ASSERT_TRUE(id);
  const AuthInfoPtr auth = Account(*id).auth;
  const auto held = GetAccessToken(auth);
  EXPECT_EQ(held.result, StorageResult::Success);
  EXPECT_EQ(connector_->refresh_calls(), 0);

  platform::SetClock(kAfter2038 + 3000);
  EXPECT_EQ(GetAccessToken(auth, /*allow_refresh=*/false).value, held.value);
  EXPECT_EQ(connector_->refresh_calls(), 0);
  EXPECT_NE(GetAccessToken(auth).value, held.value);
  EXPECT_EQ(connector_->refresh_calls(), 1);

  // A token that is gone is asked for, however long it would have lasted.
  auth->SetAccessToken("");
  EXPECT_EQ(GetAccessToken(auth, /*allow_refresh=*/false).result, StorageResult::Unauthorized);
  EXPECT_EQ(GetAccessToken(auth).result, StorageResult::Success);
  EXPECT_EQ(connector_->refresh_calls(), 2);
}

TEST_F(AccessTokenTest, ARefreshThatFailsSaysWhy) {
  struct Case {
    std::optional<int> token_status;  // Nothing for no connection.
    StorageResult result;
  };
  const Case cases[] = {{400, StorageResult::Unauthorized},
                        {std::nullopt, StorageResult::NoConnection},
                        {410, StorageResult::EndpointGone},
                        {503, StorageResult::ServerError}};
  for (const Case& each : cases) {
    const AuthInfoPtr auth = Issued(/*lifetime=*/60);
    service_.token_status = each.token_status;
    const bool online = each.token_status.has_value();
    host().web().SetTransport([this, online](const standin::http::Request& request) {
      return online ? service_.Handle(request) : std::nullopt;
    });
    const TokenResult token = GetAccessToken(auth);
    EXPECT_EQ(token.result, each.result);
    EXPECT_EQ(token.value, "");
  }
}

// An account that is still being made, during its sign-in, stores its tokens when it is added.
TEST_F(AccessTokenTest, TokensOfNoStoredAccountAreRefreshedButNotStored) {
  const AuthInfoPtr auth = Issued(/*lifetime=*/60);
  const auto before = host().accounts().All();
  EXPECT_EQ(GetAccessToken(auth).result, StorageResult::Success);
  EXPECT_EQ(service_.oauth().refresh_count(), 1);
  EXPECT_EQ(host().accounts().All(), before);

  // Without a refresh token nothing is asked.
  auth->Clear();
  EXPECT_EQ(GetAccessToken(auth).result, StorageResult::Unauthorized);
  EXPECT_EQ(service_.oauth().refresh_count(), 1);
}

// Tokens of an account that was removed meanwhile serve no request.
TEST_F(AccessTokenTest, TokensOfAnAccountThatIsGoneServeNoRequest) {
  const AuthInfoPtr auth = Issued(/*lifetime=*/60);
  auth->set_user_id(kTestUser.id);
  const auto before = host().accounts().All();
  EXPECT_EQ(GetAccessToken(auth).result, StorageResult::Unauthorized);
  EXPECT_EQ(host().accounts().All(), before);
}

// Another run of the host on the profile unlinked the account, and its store forgot it: a refresh
// stores it no more, which would add it anew, and its tokens serve no request.
TEST_F(AccessTokenTest, AnAccountThatTheHostNoLongerKeepsIsNotStoredAgain) {
  const auto id = AddAccount();
  ASSERT_TRUE(id);
  const AuthInfoPtr auth = Account(*id).auth;
  const auto copy = std::make_shared<TPStorageAuthInfo>(*auth);
  ASSERT_TRUE(standin::WriteAccountFile(host().accounts().file(), {}));

  platform::SetClock(kAfter2038 + 3000);
  for (const AuthInfoPtr& each : {copy, auth}) {
    EXPECT_EQ(GetAccessToken(each).result, StorageResult::Unauthorized);
    EXPECT_TRUE(each->IsEmpty());
  }
  EXPECT_EQ(service_.oauth().refresh_count(), 1) << "once the account is known to be gone";
  EXPECT_THAT(host().accounts().All(), testing::IsEmpty());
}

}  // namespace
}  // namespace cirrolink
