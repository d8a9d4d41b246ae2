/*
 * Answers HTTP requests in memory as a small OAuth service. Handle parses the address, joins host
 * and path, and compares the result and the method with one branch after another; each matching
 * branch returns a reply itself. Codes, tokens and their state live in the one OAuthServer, so a
 * token granted at /token is the one that /me checks and /revoke ends. The two public switches
 * alter only the token branch.
 */
#include "tests/support/test_service.h"

#include <variant>

#include "standin/http/sandbox_clients.h"
#include "standin/http/url.h"
#include "standin/services/json.h"

namespace cirrolink {
namespace {

using standin::Json;
using standin::JsonReply;
namespace http = standin::http;

http::Reply Refusal(int status, const std::string& code) {
  return JsonReply(status, {{"error", code}});
}

// Gives nothing when the body or the content type is missing, the type is another, or the text
// cannot be read or decoded. The prefix test accepts parameters after the type, as in
// "application/x-www-form-urlencoded; charset=utf-8".
std::optional<http::Form> ReadForm(const http::Request& request) {
  const auto type = request.headers.find("Content-Type");
  if (!request.body || type == request.headers.end() ||
      !http::ToLower(type->second).starts_with("application/x-www-form-urlencoded")) {
    return std::nullopt;
  }
  const auto text = request.body->ReadAll();
  return text ? http::DecodeForm(*text) : std::nullopt;
}

}  // namespace

TestService::TestService()
    : oauth_({.clients = {{kTestClientId,
                           kTestClientSecret,
                           {"velmora2021.oauth2://testlogin/",
                            standin::sandbox::kRedirectRelay.value}}},
              .user = kTestUser,
              .rotation = standin::OAuthServer::Rotation::kOnceOnly}) {}

std::optional<http::Reply> TestService::Handle(const http::Request& request) {
  const auto url = http::Url::Parse(request.url);
  if (!url || url->scheme != "https") return standin::TextReply(400, "Not an https address.");
  // The query is not part of this string, so it cannot keep an address from matching its branch.
  const std::string where = url->host + url->path;

  if (where == std::string(kTestLoginHost) + "/authorize" && request.method == "GET") {
    const auto query = http::DecodeForm(url->query);
    if (!query) return standin::TextReply(400, "The query is malformed.");
    if (!query->contains("code_challenge")) return standin::TextReply(400, "PKCE is required.");
    return oauth_.Authorize(*query);
  }

  if (where == std::string(kTestLoginHost) + "/token" && request.method == "POST") {
    const auto form = ReadForm(request);
    if (!form) return Refusal(400, "invalid_request");
    // Comes after the form check and before Exchange: a malformed request still gets its 400, and
    // a forced status spends no refresh token, so the same one works once the switch is reset.
    if (token_status) return JsonReply(*token_status, Json::object());
    const auto outcome = oauth_.Exchange(*form);
    if (const auto* error = std::get_if<standin::OAuthError>(&outcome)) {
      return Refusal(400, error->code);
    }
    const auto& tokens = std::get<standin::Tokens>(outcome);
    Json reply = {{"token_type", "Bearer"}, {"expires_in", tokens.lifetime.count()}};
    if (!omit_access_token) reply["access_token"] = tokens.access_token;
    if (!tokens.refresh_token.empty()) reply["refresh_token"] = tokens.refresh_token;
    return JsonReply(200, reply);
  }

  if (where == std::string(kTestLoginHost) + "/revoke" && request.method == "POST") {
    const auto form = ReadForm(request);
    // The client is checked before the token, so a caller with wrong credentials gets
    // "invalid_client" and does not learn whether the token exists.
    if (!form || !oauth_.IsAuthentic(*form)) return Refusal(400, "invalid_client");
    const auto token = form->find("token");
    if (token == form->end() || !oauth_.Revoke(token->second)) return Refusal(400, "invalid_token");
    return standin::TextReply(200, "");
  }

  if (where == std::string(kTestApiHost) + "/me" && request.method == "GET") {
    const auto grant = oauth_.Authenticate(request.headers);
    if (!grant) return Refusal(401, "unauthorized");
    return JsonReply(
        200, {{"id", grant->user.id}, {"name", grant->user.name}, {"login", grant->user.email}});
  }

  // A known address with the wrong method ends here too: GET on /token is a 404, not a 405.
  return standin::TextReply(404, "No such page.");
}

}  // namespace cirrolink
