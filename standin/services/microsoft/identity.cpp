/*
 * Answers requests to the two sign-in hosts and checks the access tokens that come back on later
 * calls. Answer matches a request to a row of kEndpoints, finds the application by its client id
 * and passes the form to one of two OAuth servers, personal or work. Both servers are built by
 * OptionsFor with Bind, which settles a grant's resource and scopes by the application's
 * generation. Authenticate looks a token up in both servers and compares its resource with the one
 * the caller serves.
 */
#include "standin/services/microsoft/identity.h"

#include <algorithm>
#include <string>

#include "standin/http/sandbox_clients.h"
#include "standin/services/json.h"
#include "standin/services/microsoft/refusal.h"

namespace standin::microsoft {
namespace {

constexpr std::string_view kPlatformHost = "login.microsoftonline.com";
constexpr std::string_view kLegacyHost = "login.live.com";
constexpr char kDefaultScope[] = "https://graph.microsoft.com/.default";

enum class Generation { kV2, kV1, kLegacy };
enum class Step { kAuthorize, kToken, kLogout };

struct Endpoint {
  std::string_view host;
  std::string_view path;
  Generation generation;
  Step step;
};

// Host and path must match a row exactly, and the step implies the method: POST for a token, GET
// for the rest. A request that fits no row gets a 404, so a new endpoint needs a row here.
constexpr Endpoint kEndpoints[] = {
    {kPlatformHost, "/common/oauth2/v2.0/authorize", Generation::kV2, Step::kAuthorize},
    {kPlatformHost, "/common/oauth2/v2.0/token", Generation::kV2, Step::kToken},
    {kPlatformHost, "/consumers/oauth2/v2.0/logout", Generation::kV2, Step::kLogout},
    {kPlatformHost, "/common/oauth2/authorize", Generation::kV1, Step::kAuthorize},
    {kPlatformHost, "/common/oauth2/token", Generation::kV1, Step::kToken},
    {kLegacyHost, "/oauth20_authorize.srf", Generation::kLegacy, Step::kAuthorize},
    {kLegacyHost, "/oauth20_token.srf", Generation::kLegacy, Step::kToken},
    {kLegacyHost, "/oauth20_logout.srf", Generation::kLegacy, Step::kLogout},
};

// Ties a client id to the endpoints it may use (by generation) and to the server that knows it (by
// is_personal).
struct Application {
  std::string_view client_id;
  Generation generation;
  bool is_personal;
  const char* redirect;  // What follows the scheme.
};

constexpr Application kApplications[] = {
    {sandbox::kSharePointClientId.value, Generation::kV2, false, "splogin/?"},
    {sandbox::kBusinessClientId.value, Generation::kV2, false, "odblogin/?"},
    {sandbox::kBusinessV1ClientId.value, Generation::kV1, false, "odblogin/?"},
    {sandbox::kOneDriveClientId.value, Generation::kV2, true, "odplogin/"},
    {sandbox::kOneDriveLegacyClientId.value, Generation::kLegacy, true, "odplogin/"},
};

// The result points into the static table, so it stays valid; it is null for an unknown client.
const Application* FindApplication(const http::Form& request) {
  const std::string client_id = ValueOf(request, "client_id");
  const auto* found = std::ranges::find(kApplications, client_id, &Application::client_id);
  return found == std::end(kApplications) ? nullptr : found;
}

// Compares whole names, ignoring case: "files.readwrite" is found in "Files.ReadWrite User.Read",
// but "Files.Read" is not.
bool Includes(std::string_view scopes, std::string_view scope) {
  return std::ranges::count(Split(http::ToLower(scopes), ' '), http::ToLower(scope)) > 0;
}

// On entry grant.scope holds what the sign-in authorized; on success it holds what this token
// request gets of it.
std::optional<OAuthError> BindScopes(const http::Form& request, Grant& grant) {
  if (request.contains("resource")) return OAuthError{"invalid_request", "Ask for scopes."};
  if (grant.scope.empty()) return OAuthError{"invalid_scope", "No scope was authorized."};
  grant.resource = kGraphResource;
  // Must be read before the scope is narrowed below: a request for "Files.ReadWrite" alone would
  // otherwise lose the offline access it was granted.
  grant.offline = Includes(grant.scope, "offline_access");

  const std::string wanted = ValueOf(request, "scope");
  if (wanted == kDefaultScope) {
    // The default scope stands for all that was granted, so it is added to the list. In the loop
    // below it would be refused unless the sign-in had named it.
    grant.scope += " " + wanted;
  } else if (!wanted.empty()) {
    // One scope that was not granted refuses the whole request: with "Files.ReadWrite" granted,
    // asking for "Files.ReadWrite User.Read" fails on "User.Read".
    for (const std::string& scope : Split(wanted, ' ')) {
      if (!Includes(grant.scope, scope))
        return OAuthError{"invalid_scope", "Not granted: " + scope};
    }
    grant.scope = wanted;
  }
  return std::nullopt;
}

std::optional<OAuthError> BindResource(const http::Form& request, Grant& grant) {
  grant.resource = request.contains("resource") ? request.at("resource") : kGraphResource;
  if (grant.resource.ends_with('/')) grant.resource.pop_back();
  if (grant.resource != kGraphResource && grant.resource != kMySiteResource) {
    return OAuthError{"invalid_resource", "The tenant has no resource " + grant.resource};
  }
  // What the application is registered for, unless the sign-in asked for more.
  if (grant.scope.empty()) grant.scope = "Files.ReadWrite User.Read";
  return std::nullopt;
}

// The client must be in kApplications, since the lookup is dereferenced unchecked; Answer turns
// unknown clients away before it calls a server.
std::optional<OAuthError> Bind(const http::Form& request, Grant& grant) {
  const Generation generation = FindApplication(request)->generation;
  if (generation == Generation::kV2) return BindScopes(request, grant);
  if (generation == Generation::kV1) return BindResource(request, grant);
  grant.resource = kLegacyResource;
  grant.offline = Includes(grant.scope, "wl.offline_access");
  return std::nullopt;
}

// The access token of a work account is a JWT, whose scopes a client may read.
std::string AsJwt(const Grant& grant, const std::string& secret) {
  // Header and claims are plain base64url JSON, which is what lets a client read "scp". The third
  // part, where a JWT has its signature, is the text that the server passed in.
  const Json claims = {{"aud", grant.resource}, {"oid", grant.user.id}, {"scp", grant.scope}};
  return http::Base64Url(R"({"typ":"JWT","alg":"RS256"})") + "." + http::Base64Url(claims.dump()) +
         "." + secret;
}

// Each server gets just the applications of its own kind of account. Without a wrap function the
// personal tokens do not take the JWT form.
OAuthServer::Options OptionsFor(bool is_personal) {
  OAuthServer::Options options = {.user = is_personal ? kPersonalUser : kWorkUser,
                                  .rotation = OAuthServer::Rotation::kRenew,
                                  .bind = Bind,
                                  .wrap = is_personal ? nullptr : AsJwt};
  for (const Application& application : kApplications) {
    if (application.is_personal != is_personal) continue;
    const std::string redirect = application.redirect;
    options.clients.push_back(
        {.id = std::string(application.client_id),
         .redirect_uris = {sandbox::kRedirectRelay.value, "velmora2021.oauth2://" + redirect,
                           "skimlo2021.oauth2://" + redirect}});
  }
  return options;
}

http::Reply ErrorReply(const OAuthError& error) {
  return JsonReply(error.code == "invalid_client" ? 401 : 400,
                   {{"error", error.code}, {"error_description", error.description}});
}

// The generations differ in detail: the legacy host writes "bearer" in lower case, and kV1 states
// the lifetime as a string, "3600" rather than 3600.
http::Reply TokenReply(const Tokens& tokens, Generation generation, const http::Form& request) {
  Json json = {{"token_type", generation == Generation::kLegacy ? "bearer" : "Bearer"},
               {"access_token", tokens.access_token},
               {"expires_in", tokens.lifetime.count()},
               {"scope", tokens.grant.scope}};
  if (!tokens.refresh_token.empty()) json["refresh_token"] = tokens.refresh_token;
  if (generation == Generation::kV1) {
    json["expires_in"] = std::to_string(tokens.lifetime.count());
    // Echoes the resource as the client wrote it, with the trailing slash that BindResource drops
    // from the grant.
    json["resource"] = request.contains("resource") ? request.at("resource") : kGraphResource;
  }
  return JsonReply(200, json);
}

}  // namespace

bool Caller::HasScope(std::string_view scope) const { return Includes(grant.scope, scope); }

Identity::Identity() : personal_(OptionsFor(true)), work_(OptionsFor(false)) {}

std::optional<http::Reply> Identity::Answer(const Call& call) {
  if (call.url.host != kPlatformHost && call.url.host != kLegacyHost) return std::nullopt;
  const auto* endpoint = std::ranges::find_if(kEndpoints, [&](const Endpoint& each) {
    return each.host == call.url.host && each.path == call.url.path &&
           call.method == (each.step == Step::kToken ? "POST" : "GET");
  });
  if (endpoint == std::end(kEndpoints)) return TextReply(404, "No such page.", "text/html");
  // Comes before the client lookup because a logout needs no client id. It touches neither server,
  // so tokens already issued stay as they are.
  if (endpoint->step == Step::kLogout) return TextReply(200, "You are signed out.", "text/html");

  // A token request has its parameters in the body, an authorize request in the query. A query
  // counts as present even when empty, so the check below concerns bodies alone.
  const auto request = endpoint->step == Step::kToken ? call.ReadForm() : call.query;
  if (!request) return ErrorReply({"invalid_request", "The body is not a form."});
  const Application* application = FindApplication(*request);
  // A known client is still refused at another generation's endpoint: a kV1 client that posts to
  // the v2.0 token path gets "unauthorized_client".
  if (!application || application->generation != endpoint->generation) {
    return ErrorReply({"unauthorized_client", "The client is unknown at this endpoint."});
  }

  OAuthServer& server = application->is_personal ? personal_ : work_;
  if (endpoint->step == Step::kAuthorize) return server.Authorize(*request);
  const auto outcome = server.Exchange(*request);
  if (const auto* error = std::get_if<OAuthError>(&outcome)) return ErrorReply(*error);
  return TokenReply(std::get<Tokens>(outcome), endpoint->generation, *request);
}

Caller Identity::Authenticate(const Call& call, std::string_view resource) const {
  // The server that recognizes the token also settles is_personal; the work server is asked only
  // when the personal one knows nothing of it.
  const auto personal = personal_.Authenticate(call.headers);
  const auto grant = personal ? personal : work_.Authenticate(call.headers);
  if (!grant) throw Unauthenticated("The access token is missing, unknown or expired.");
  if (grant->resource != resource) throw Unauthenticated("The token is for another audience.");
  return {*grant, personal.has_value()};
}

}  // namespace standin::microsoft
