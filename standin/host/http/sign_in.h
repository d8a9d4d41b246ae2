// The OAuth 2 authorization-code grant (RFC 6749), with PKCE (RFC 7636) when asked.

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "standin/host/http/http_client.h"
#include "standin/http/url.h"
#include "velmora/user_interface.h"

namespace standin {

// The user at the sign-in page: is shown its address, and answers the address at which the browser
// ends up, or nothing for closing the window.
using Browser = std::function<std::optional<std::string>(const std::string& authorize_url)>;

struct SignInRequest {
  std::string authorize_url;
  std::string token_url;
  std::string client_id;
  std::string client_secret;
  std::string redirect_uri;
  http::Form authorize_parameters;
  http::Form token_parameters;
  bool send_challenge = false;
  bool send_verifier = false;
  std::optional<std::string> response_url;  // The redirect, when no page is to be shown.
};

struct SignInOutcome {
  velmora::SignInResult result = velmora::SignInResult::kFailed;
  // "error"; or "responsebody" and, on success, the members of the token reply.
  std::map<std::string, std::string> values;
  std::optional<int> response_code;
};

// Without a browser the page is fetched, and must redirect at once, as the stand-in services do.
SignInOutcome SignIn(const SignInRequest& request, HttpClient& client, const Browser& browser);

}  // namespace standin
