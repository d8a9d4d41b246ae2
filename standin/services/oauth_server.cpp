#include "standin/services/oauth_server.h"

#include <algorithm>

#include "standin/services/replies.h"
#include "standin/services/text.h"

namespace standin {
namespace {

std::string NewSecret(const std::string& kind) {
  return kind + "+" + RandomText() + "/" + RandomText() + "=";
}

bool Verifies(const std::string& verifier, const std::string& challenge) {
  if (challenge.empty()) return verifier.empty();
  return verifier.size() >= 43 && verifier.size() <= 128 && http::Encode(verifier) == verifier &&
         http::PkceChallenge(verifier) == challenge;
}

OAuthError InvalidGrant(std::string why) { return {"invalid_grant", std::move(why)}; }

}  // namespace

bool OAuthServer::IsAuthentic(const http::Form& request) const {
  const Client* client = FindClient(ValueOf(request, "client_id"));
  return client && client->secret == ValueOf(request, "client_secret");
}

http::Reply OAuthServer::Authorize(const http::Form& query) {
  const Client* client = FindClient(ValueOf(query, "client_id"));
  if (!client) return TextReply(400, "The client is unknown.", "text/html");
  std::string target = ValueOf(query, "redirect_uri");
  if (std::ranges::count(client->redirect_uris, target) == 0) {
    return TextReply(400, "The redirect URI is not registered for the client.", "text/html");
  }

  const std::string challenge = ValueOf(query, "code_challenge");
  http::Form answer;
  if (ValueOf(query, "response_type") != "code") {
    answer["error"] = "unsupported_response_type";
  } else if (ValueOf(query, "code_challenge_method") != (challenge.empty() ? "" : "S256")) {
    answer["error"] = "invalid_request";
  } else if (deny_) {
    answer["error"] = "access_denied";
  } else {
    answer["code"] = NewSecret("code");
    codes_[answer["code"]] = {
        .grant = {options_.user, client->id, ValueOf(query, "scope"), ValueOf(query, "resource")},
        .sign_in = ++sign_ins_,
        .expiry = Clock::now() + options_.code_lifetime,
        .redirect_uri = target,
        .challenge = challenge};
  }
  if (query.contains("state")) answer["state"] = query.at("state");
  if (!target.ends_with('?')) target += '?';
  return Redirect(target + http::EncodeForm(answer));
}

std::variant<Tokens, OAuthError> OAuthServer::Exchange(const http::Form& request) {
  if (!IsAuthentic(request)) return OAuthError{"invalid_client", "The client is not authentic."};
  const std::string type = ValueOf(request, "grant_type");
  if (type == "authorization_code") return RedeemCode(request);
  if (type == "refresh_token") return Refresh(request);
  return OAuthError{"unsupported_grant_type", "The grant type is not supported."};
}

std::optional<Grant> OAuthServer::Authenticate(const http::Headers& headers) const {
  constexpr std::string_view kScheme = "bearer ";
  const std::string value = ValueOf(headers, "Authorization");
  if (!http::ToLower(value).starts_with(kScheme)) return std::nullopt;
  const auto found = access_tokens_.find(value.substr(kScheme.size()));
  if (found == access_tokens_.end() || found->second.expiry <= Clock::now()) return std::nullopt;
  return found->second.grant;
}

bool OAuthServer::Revoke(const std::string& token) {
  const Tickets& holder = access_tokens_.contains(token) ? access_tokens_ : refresh_tokens_;
  const auto found = holder.find(token);
  if (found == holder.end() || found->second.expiry <= Clock::now()) return false;
  const auto is_kin = [this, revoked = found->second](const auto& each) {
    const Ticket& ticket = each.second;
    if (options_.revocation == Revocation::kSignIn) return ticket.sign_in == revoked.sign_in;
    return ticket.grant.user.id == revoked.grant.user.id &&
           ticket.grant.client_id == revoked.grant.client_id;
  };
  std::erase_if(access_tokens_, is_kin);
  std::erase_if(refresh_tokens_, is_kin);
  return true;
}

void OAuthServer::RevokeTokens() {
  access_tokens_.clear();
  refresh_tokens_.clear();
}

Tokens OAuthServer::Issue(const Grant& grant) {
  return Mint({.grant = grant, .sign_in = ++sign_ins_}, grant, true);
}

const OAuthServer::Client* OAuthServer::FindClient(const std::string& id) const {
  const auto found = std::ranges::find(options_.clients, id, &Client::id);
  return found == options_.clients.end() ? nullptr : &*found;
}

std::variant<Tokens, OAuthError> OAuthServer::RedeemCode(const http::Form& request) {
  const auto node = codes_.extract(ValueOf(request, "code"));
  if (!node || node.mapped().expiry <= Clock::now()) {
    return InvalidGrant("The code is unknown, spent or expired.");
  }
  const Ticket& code = node.mapped();
  if (code.redirect_uri != ValueOf(request, "redirect_uri")) {
    return InvalidGrant("The code was issued for another redirect URI.");
  }
  if (!Verifies(ValueOf(request, "code_verifier"), code.challenge)) {
    return InvalidGrant("The code verifier does not match the challenge.");
  }
  return Bind(request, code, true);
}

std::variant<Tokens, OAuthError> OAuthServer::Refresh(const http::Form& request) {
  const auto found = refresh_tokens_.find(ValueOf(request, "refresh_token"));
  if (found == refresh_tokens_.end()) {
    return InvalidGrant("The refresh token is unknown, spent or revoked.");
  }
  auto outcome = Bind(request, found->second, options_.rotation != Rotation::kNone);
  if (std::holds_alternative<Tokens>(outcome)) {
    ++refresh_count_;
    if (options_.rotation == Rotation::kOnceOnly) refresh_tokens_.erase(found);
  }
  return outcome;
}

std::variant<Tokens, OAuthError> OAuthServer::Bind(const http::Form& request, const Ticket& ticket,
                                                   bool with_refresh_token) {
  if (ticket.grant.client_id != ValueOf(request, "client_id")) {
    return InvalidGrant("The grant belongs to another client.");
  }
  Grant bound = ticket.grant;
  if (options_.bind) {
    if (const auto error = options_.bind(request, bound)) return *error;
  }
  return Mint(ticket, bound, with_refresh_token);
}

Tokens OAuthServer::Mint(const Ticket& ticket, const Grant& bound, bool with_refresh_token) {
  const std::string secret = NewSecret("access");
  Tokens tokens = {.access_token = options_.wrap ? options_.wrap(bound, secret) : secret,
                   .lifetime = token_lifetime_,
                   .grant = bound};
  access_tokens_[tokens.access_token] = {bound, ticket.sign_in, Clock::now() + token_lifetime_};
  issued_tokens_.push_back(tokens.access_token);
  if (with_refresh_token && bound.offline) {
    tokens.refresh_token = NewSecret("refresh");
    // It stands for all that was authorized, not just for what this access token may do.
    refresh_tokens_[tokens.refresh_token] = {ticket.grant, ticket.sign_in};
    issued_tokens_.push_back(tokens.refresh_token);
  }
  return tokens;
}

}  // namespace standin
