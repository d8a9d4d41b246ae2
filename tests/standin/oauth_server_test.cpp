/*
 * Exercises OAuthServer by calling it directly, with forms and headers in place of a network. The
 * helpers chain: an authorization yields a code, the code goes into a token request, and the
 * tokens that come back are tried as a bearer or for a refresh. Each test makes its own server,
 * since codes, denials and expiry change its state and the order of calls within a test matters.
 */
#include "standin/services/oauth_server.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

using Rotation = OAuthServer::Rotation;

const std::string kVerifier(43, 'v');
constexpr char kRedirect[] = "app://login/?";

// Both clients share a secret and a redirect, so a code presented by "other" can be refused only
// because it was issued to "app".
OAuthServer MakeServer(Rotation rotation = Rotation::kNone) {
  return OAuthServer({.clients = {{"app", "secret", {kRedirect}}, {"other", "secret", {kRedirect}}},
                      .rotation = rotation});
}

http::Form Authorize(OAuthServer& server) {
  const http::Reply reply = server.Authorize({{"client_id", "app"},
                                              {"redirect_uri", kRedirect},
                                              {"response_type", "code"},
                                              {"state", "a&b"},
                                              {"code_challenge", http::PkceChallenge(kVerifier)},
                                              {"code_challenge_method", "S256"}});
  // The size of kRedirect counts its terminating null: 14 - 1 = 13 characters are cut, which
  // leaves the query alone. The "&" in the state must arrive escaped, or it would split the field
  // in two.
  return *http::DecodeForm(reply.headers.at("Location").substr(std::size(kRedirect) - 1));
}

http::Form CodeRequest(OAuthServer& server) {
  return {{"grant_type", "authorization_code"},
          {"code", Authorize(server).at("code")},
          {"client_id", "app"},
          {"client_secret", "secret"},
          {"redirect_uri", kRedirect},
          {"code_verifier", kVerifier}};
}

bool Grants(OAuthServer& server, const http::Form& request) {
  return std::holds_alternative<Tokens>(server.Exchange(request));
}

bool Refreshes(OAuthServer& server, const Tokens& tokens) {
  return Grants(server, {{"grant_type", "refresh_token"},
                         {"refresh_token", tokens.refresh_token},
                         {"client_id", "app"},
                         {"client_secret", "secret"}});
}

bool Admits(const OAuthServer& server, const Tokens& tokens) {
  return server.Authenticate({{"Authorization", "Bearer " + tokens.access_token}}).has_value();
}

TEST(OAuthServerTest, ACodeIsGoodOnceAndOnlyAsItWasIssued) {
  OAuthServer server = MakeServer();
  const std::pair<const char*, std::string> kSlips[] = {
      {"client_id", "other"},
      {"client_secret", ""},
      {"code_verifier", ""},
      {"code_verifier", std::string(43, 'w')},
      {"redirect_uri", "app://login/"},
  };
  for (const auto& [key, value] : kSlips) {
    // A fresh code for each slip, so that no refusal can come from a code already spent.
    http::Form request = CodeRequest(server);
    request[key] = value;
    EXPECT_FALSE(Grants(server, request)) << key << "=" << value;
  }
  const http::Form request = CodeRequest(server);
  EXPECT_TRUE(Grants(server, request));
  EXPECT_FALSE(Grants(server, request));
}

TEST(OAuthServerTest, RedirectsOnlyToARegisteredUri) {
  OAuthServer server = MakeServer();
  EXPECT_EQ(server.Authorize({{"client_id", "app"}, {"redirect_uri", "evil://"}}).status, 400);
  server.Deny();
  EXPECT_EQ(Authorize(server), (http::Form{{"error", "access_denied"}, {"state", "a&b"}}));
}

TEST(OAuthServerTest, TokensEndByExpiryUseOrRevocation) {
  OAuthServer server = MakeServer(Rotation::kOnceOnly);
  const Tokens revoked = server.Issue({.client_id = "app"});
  const Tokens kept = server.Issue({.client_id = "app"});
  // Revoking by the access token must end its refresh token too, but not the same client's other
  // tokens.
  EXPECT_TRUE(server.Revoke(revoked.access_token));
  EXPECT_FALSE(Admits(server, revoked));
  EXPECT_FALSE(Refreshes(server, revoked));
  EXPECT_TRUE(Admits(server, kept));

  server.ExpireTokens();
  EXPECT_FALSE(Admits(server, kept));
  EXPECT_TRUE(Refreshes(server, kept));
  EXPECT_FALSE(Refreshes(server, kept));
  // Of three refresh attempts only one was granted, and refused ones are not counted.
  EXPECT_EQ(server.refresh_count(), 1);

  server.SetTokenLifetime(std::chrono::seconds(0));
  EXPECT_FALSE(Admits(server, server.Issue({})));
}

}  // namespace
}  // namespace standin
