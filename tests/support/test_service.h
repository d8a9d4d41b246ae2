// A small service on hosts of its own, for the tests of accounts, sign-in and requests: an OAuth 2
// server that insists on PKCE and spends each refresh token once, and an endpoint that says who is
// signed in. It is as strict as the stand-in services, and knows nothing of the module.

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "standin/http/message.h"
#include "standin/services/oauth_server.h"

namespace cirrolink {

inline constexpr char kTestLoginHost[] = "login.cirrolink.test";
inline constexpr char kTestApiHost[] = "api.cirrolink.test";
inline constexpr char kTestClientId[] = "test-client";
inline constexpr char kTestClientSecret[] = "TestClientSecret+Not/Real=";
inline const standin::User kTestUser = {"u-1001", "Robin Hale", "robin@example.org"};

// Its addresses, all https:
//   login.cirrolink.test/authorize   GET, approves at once; refuses a request without PKCE
//   login.cirrolink.test/token       POST of a form; 400 with "error" when it refuses
//   login.cirrolink.test/revoke      POST of a form with "token"; 200, or 400 for an unknown token
//   api.cirrolink.test/me            GET with a live token: {"id", "name", "login"}; else 401
// Any other address is 404.
class TestService {
 public:
  TestService();

  std::optional<standin::http::Reply> Handle(const standin::http::Request& request);

  standin::OAuthServer& oauth() { return oauth_; }

  // While set, it answers a token request with this status and an empty JSON object, and grants
  // nothing.
  std::optional<int> token_status;
  // While set, a successful token reply leaves out the access token.
  bool omit_access_token = false;

 private:
  standin::OAuthServer oauth_;
};

}  // namespace cirrolink
