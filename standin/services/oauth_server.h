// An OAuth 2 authorization server (RFC 6749) with PKCE (RFC 7636). A service configures one, and
// wraps it in its own endpoints and its own shapes of reply.

#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "standin/http/message.h"
#include "standin/http/url.h"

namespace standin {

struct User {
  std::string id;
  std::string name;
  std::string email;
};

// What a code or a token stands for.
struct Grant {
  User user;
  std::string client_id;
  std::string scope;
  std::string resource;
  bool offline = true;  // A refresh token goes with it.
};

struct OAuthError {
  std::string code;  // "invalid_grant"
  std::string description;
};

struct Tokens {
  std::string access_token;
  std::string refresh_token;  // Empty when none is handed out.
  std::chrono::seconds lifetime;
  Grant grant;
};

// Codes and tokens hold "+", "/" and "=": a client that does not encode them is refused.
class OAuthServer {
 public:
  struct Client {
    std::string id;
    std::string secret;  // Empty for a client that must not send one.
    std::vector<std::string> redirect_uris;
  };

  // What a refresh does to the refresh token.
  enum class Rotation {
    kNone,     // It stays good, and no other is handed out.
    kRenew,    // It stays good, and another is handed out.
    kOnceOnly  // It is spent, and another is handed out.
  };

  // What the revocation of a token ends.
  enum class Revocation {
    kSignIn,        // The sign-in that it comes from.
    kUserAndClient  // Every sign-in of its user with its client.
  };

  struct Options {
    std::vector<Client> clients;
    User user;
    Rotation rotation = Rotation::kNone;
    Revocation revocation = Revocation::kSignIn;
    std::chrono::seconds code_lifetime{600};
    // Settles what a new access token is good for, or refuses it. It gets the token request and the
    // grant as it was authorized. Without it the grant stands.
    std::function<std::optional<OAuthError>(const http::Form& request, Grant& grant)> bind;
    // Makes an access token of a random secret. Without it the secret is the token.
    std::function<std::string(const Grant& grant, const std::string& secret)> wrap;
  };

  explicit OAuthServer(Options options) : options_(std::move(options)) {}

  // For the services.

  bool Knows(const std::string& client_id) const { return FindClient(client_id) != nullptr; }
  // Whether the request's "client_id" and "client_secret" belong together.
  bool IsAuthentic(const http::Form& request) const;
  // The user approves at once: a 302 to the redirect URI, with "code" or "error", and "state". An
  // unknown client or redirect URI gets a 400 page.
  http::Reply Authorize(const http::Form& query);
  // Answers the grant types "authorization_code" and "refresh_token".
  std::variant<Tokens, OAuthError> Exchange(const http::Form& request);
  // Nothing unless the headers carry a live access token.
  std::optional<Grant> Authenticate(const http::Headers& headers) const;
  // Ends what the options say of a token of either kind. False when the token is unknown, or is
  // no longer good.
  bool Revoke(const std::string& token);

  // For tests.

  // Who signs in from now on. All users see the same items.
  void SignInAs(User user) { options_.user = std::move(user); }
  const User& user() const { return options_.user; }
  // While set, the user refuses every sign-in: "access_denied".
  void Deny(bool deny = true) { deny_ = deny; }
  // Of the access tokens issued from now on. It is an hour at first.
  void SetTokenLifetime(std::chrono::seconds lifetime) { token_lifetime_ = lifetime; }
  // Every access token so far is refused; the refresh tokens stay good.
  void ExpireTokens() { access_tokens_.clear(); }
  // Every token so far is refused, of either kind.
  void RevokeTokens();
  // Tokens without a sign-in.
  Tokens Issue(const Grant& grant);

  // Refreshes that succeeded.
  int refresh_count() const { return refresh_count_; }
  // Whether any refresh token is still good.
  bool has_grants() const { return !refresh_tokens_.empty(); }
  // Every token ever issued, to search logs and reports for.
  const std::vector<std::string>& issued_tokens() const { return issued_tokens_; }

 private:
  using Clock = std::chrono::steady_clock;

  struct Ticket {
    Grant grant;
    int sign_in = 0;
    Clock::time_point expiry = Clock::time_point::max();
    std::string redirect_uri;  // Of a code.
    std::string challenge;     // Of a code.
  };
  using Tickets = std::map<std::string, Ticket>;

  const Client* FindClient(const std::string& id) const;
  std::variant<Tokens, OAuthError> RedeemCode(const http::Form& request);
  std::variant<Tokens, OAuthError> Refresh(const http::Form& request);
  std::variant<Tokens, OAuthError> Bind(const http::Form& request, const Ticket& ticket,
                                        bool with_refresh_token);
  Tokens Mint(const Ticket& ticket, const Grant& bound, bool with_refresh_token);

  Options options_;
  bool deny_ = false;
  std::chrono::seconds token_lifetime_{3600};
  Tickets codes_;
  Tickets access_tokens_;
  Tickets refresh_tokens_;
  int sign_ins_ = 0;
  int refresh_count_ = 0;
  std::vector<std::string> issued_tokens_;
};

}  // namespace standin
