#include "standin/host/http/sign_in.h"

#include <nlohmann/json.hpp>

#include <random>
#include <variant>

namespace standin {
namespace {

using velmora::SignInResult;

// The address to which the user was sent back, or the end of the sign-in.
using Redirect = std::variant<std::string, SignInOutcome>;

std::string NewVerifier() {
  std::random_device random;
  std::string bytes(32, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return http::Base64Url(bytes);
}

std::string AuthorizeUrl(const SignInRequest& request, const std::string& verifier) {
  http::Form query = request.authorize_parameters;
  query["client_id"] = request.client_id;
  query["redirect_uri"] = request.redirect_uri;
  if (request.send_challenge) query["code_challenge"] = http::PkceChallenge(verifier);

  std::string url = request.authorize_url;
  if (!url.ends_with('?') && !url.ends_with('&')) url += url.find('?') == url.npos ? '?' : '&';
  return url + http::EncodeForm(query);
}

// The strings and numbers of a JSON object; nothing when the text is none.
std::optional<http::Form> MembersOf(const std::string& text) {
  const auto object = nlohmann::json::parse(text, nullptr, false);
  if (!object.is_object()) return std::nullopt;
  http::Form members;
  for (const auto& [key, value] : object.items()) {
    if (value.is_string()) members[key] = value.get<std::string>();
    if (value.is_number()) members[key] = value.dump();
  }
  return members;
}

SignInOutcome Refusal(const http::Form& answer) {
  if (!answer.contains("error")) return {SignInResult::kFailed};
  return {SignInResult::kOAuthError, {{"error", answer.at("error")}}};
}

Redirect Authorize(const std::string& url, HttpClient& client, const Browser& browser) {
  if (browser) {
    if (const auto redirect = browser(url)) return *redirect;
    return SignInOutcome{SignInResult::kWindowClosed};
  }
  const auto page = client.Send({.method = "GET", .url = url}, {.follow_redirects = false});
  if (!page) return SignInOutcome{SignInResult::kFailed};
  if (page->status == velmora::kHttpNoConnection) return SignInOutcome{SignInResult::kOffline};
  if (const auto redirect = RedirectTarget(url, *page)) return *redirect;
  return Refusal(MembersOf(page->body->ReadAll().value_or("")).value_or(http::Form()));
}

http::Form QueryOf(std::string_view url) {
  url = url.substr(0, url.find('#'));
  const std::size_t mark = url.rfind('?', url.find('='));  // A redirect URI may end in one itself.
  if (mark == url.npos) return {};
  return http::DecodeForm(url.substr(mark + 1)).value_or(http::Form());
}

SignInOutcome Redeem(const SignInRequest& request, const std::string& code,
                     const std::string& verifier, HttpClient& client) {
  http::Form form = request.token_parameters;
  form["client_id"] = request.client_id;
  form["redirect_uri"] = request.redirect_uri;
  form["code"] = code;
  if (!request.client_secret.empty()) form["client_secret"] = request.client_secret;
  if (request.send_verifier) form["code_verifier"] = verifier;
  const std::string text = http::EncodeForm(form);

  const auto reply = client.Send({.method = "POST",
                                  .url = request.token_url,
                                  .headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                              {"Content-Length", std::to_string(text.size())}},
                                  .body = http::MakeBody(text).get()});
  if (!reply) return {SignInResult::kFailed};
  const auto body = reply->body->ReadAll();
  if (!body || reply->status == velmora::kHttpNoConnection) return {SignInResult::kUnreachable};

  SignInOutcome outcome{SignInResult::kExchangeFailed, {}, reply->status};
  if (const auto members = MembersOf(*body); members && reply->status == 200) {
    outcome = {SignInResult::kTokensReceived, *members};
  }
  outcome.values["responsebody"] = *body;
  return outcome;
}

}  // namespace

SignInOutcome SignIn(const SignInRequest& request, HttpClient& client, const Browser& browser) {
  const std::string verifier = NewVerifier();
  const Redirect redirect = request.response_url
                                ? Redirect(*request.response_url)
                                : Authorize(AuthorizeUrl(request, verifier), client, browser);
  if (const auto* outcome = std::get_if<SignInOutcome>(&redirect)) return *outcome;

  http::Form answer = QueryOf(std::get<std::string>(redirect));
  const auto state = request.authorize_parameters.find("state");
  if (state != request.authorize_parameters.end() && answer["state"] != state->second) {
    return {SignInResult::kFailed};
  }
  if (answer.contains("error") || answer["code"].empty()) return Refusal(answer);
  return Redeem(request, answer["code"], verifier, client);
}

}  // namespace standin
