#include "standin/services/box/box.h"

#include "standin/http/sandbox_clients.h"
#include "standin/services/box/box_api.h"

namespace standin::box {
namespace {

constexpr char kSignInHost[] = "account.box.com";
constexpr char kApiHost[] = "api.box.com";
constexpr char kDownloadHost[] = "dl.boxcloud.com";

std::string MakeId(std::uint64_t serial) {
  return serial == 0 ? "0" : std::to_string(1'000'000'000 + serial);
}

OAuthServer::Options OAuthOptions() {
  OAuthServer::Options options = {.user = kBoxUser, .rotation = OAuthServer::Rotation::kOnceOnly};
  const std::vector<std::string> redirects = {sandbox::kRedirectRelay.value,
                                              "velmora2021.oauth2://boxlogin/?",
                                              "skimlo2021.oauth2://boxlogin/?"};
  for (const auto& [id, secret] :
       {std::pair(sandbox::kBoxClientId, sandbox::kBoxClientSecret),
        std::pair(sandbox::kBoxFreeClientId, sandbox::kBoxFreeClientSecret),
        std::pair(sandbox::kBoxLegacyClientId, sandbox::kBoxLegacyClientSecret)}) {
    options.clients.push_back({id.value, secret.value, redirects});
  }
  return options;
}

http::Reply RefusalReply(const Refusal& refusal) {
  Json json = {{"type", "error"},
               {"status", refusal.status},
               {"code", refusal.code},
               {"message", refusal.message},
               {"request_id", RandomText()},
               {"help_url", "https://developer.box.com/guides/api-calls/permissions-and-errors/"}};
  if (!refusal.context_info.is_null()) json["context_info"] = refusal.context_info;
  return JsonReply(refusal.status, json);
}

http::Reply OAuthErrorReply(const OAuthError& error) {
  return JsonReply(400, {{"error", error.code}, {"error_description", error.description}});
}

const std::set<std::string> kUserFields = {
    "type",      "id",       "name",         "login",      "created_at",      "modified_at",
    "language",  "timezone", "space_amount", "space_used", "max_upload_size", "status",
    "job_title", "phone",    "address",      "avatar_url", "enterprise"};

// What follows "/2.0/files/" or "/2.0/folders/": the id, and the rest of the path.
std::pair<std::string, std::string> SplitId(std::string_view rest) {
  const auto slash = rest.find('/');
  const auto id = http::Decode(rest.substr(0, slash));
  Require(id && !id->empty(), NotFound());
  return {*id, slash == std::string_view::npos ? "" : std::string(rest.substr(slash))};
}

// Refuses a parameter that the route does not take: a client that misspells one would otherwise
// go unnoticed.
void RequireQuery(const Call& call, const std::set<std::string>& known) {
  for (const auto& [key, value] : call.query) {
    Require(known.contains(key), BadRequest("Unknown parameter: " + key));
  }
}

double AsDouble(std::int64_t count) { return static_cast<double>(count); }

}  // namespace

std::set<std::string> RequestedFields(const Call& call, const std::set<std::string>& known) {
  std::set<std::string> fields;
  for (const std::string& field : Split(call.Query("fields"), ',')) {
    Require(known.contains(field), BadRequest("Unknown field: " + field));
    fields.insert(field);
  }
  return fields;
}

Box::Box(Environment& environment)
    : environment_(environment),
      contents_(environment.contents),
      tree_(environment.contents, MakeId),
      oauth_(OAuthOptions()) {}

std::optional<http::Reply> Box::Answer(const Call& call) {
  try {
    return Route(call);
  } catch (const Refusal& refusal) {
    return RefusalReply(refusal);
  } catch (const Json::exception& error) {
    return RefusalReply(BadRequest(error.what()));
  }
}

std::optional<http::Reply> Box::Route(const Call& call) {
  const std::string& host = call.url.host;
  if (host == kSignInHost) {
    if (call.method != "GET" || call.url.path != "/api/oauth2/authorize") {
      return TextReply(404, "No such page.", "text/html");
    }
    return oauth_.Authorize(call.query);
  }
  if (host == kApiHost) return RouteApi(call);
  if (host == "upload.box.com" || host == "upload.app.box.com") return RouteUpload(call);
  if (host == kDownloadHost) {
    Require(call.method == "GET" && call.url.path.starts_with("/d/"), NotFound());
    return SendDownload(call.url.path.substr(3));
  }
  return std::nullopt;
}

http::Reply Box::RouteApi(const Call& call) {
  const std::string& path = call.url.path;
  if (call.method == "POST" && path == "/oauth2/token") return Token(call);
  if (call.method == "POST" && path == "/oauth2/revoke") return Revoke(call);

  const Grant grant = Authenticate(call);
  Require(call.method == "GET", {405, "method_not_allowed", "Method Not Allowed"});
  if (path == "/2.0/users/me") {
    RequireQuery(call, {"fields"});
    return Me(call, grant.user);
  }

  const bool is_folder = path.starts_with("/2.0/folders/");
  Require(is_folder || path.starts_with("/2.0/files/"), NotFound());
  const auto [id, rest] = SplitId(std::string_view(path).substr(is_folder ? 13 : 11));
  Item* item = tree_.ById(id);
  Require(item && item->is_folder() == is_folder, NotFound());
  if (rest.empty()) {
    RequireQuery(call, {"fields"});
    return Describe(call, *item);
  }
  if (is_folder && rest == "/items") {
    RequireQuery(call, {"fields", "limit", "offset", "usemarker", "marker"});
    return ListItems(call, *item);
  }
  if (!is_folder && rest == "/content") {
    RequireQuery(call, {"rev"});
    return StartDownload(call, *item);
  }
  throw NotFound();
}

http::Reply Box::Token(const Call& call) {
  const auto form = call.ReadForm();
  if (!form) return OAuthErrorReply({"invalid_request", "The body is not a form."});
  const auto outcome = oauth_.Exchange(*form);
  if (const auto* error = std::get_if<OAuthError>(&outcome)) return OAuthErrorReply(*error);
  const Tokens& tokens = std::get<Tokens>(outcome);
  return JsonReply(200, {{"access_token", tokens.access_token},
                         {"expires_in", tokens.lifetime.count()},
                         {"restricted_to", Json::array()},
                         {"refresh_token", tokens.refresh_token},
                         {"token_type", "bearer"}});
}

http::Reply Box::Revoke(const Call& call) {
  const auto form = call.ReadForm();
  if (!form) return OAuthErrorReply({"invalid_request", "The body is not a form."});
  if (!oauth_.IsAuthentic(*form)) {
    return OAuthErrorReply({"invalid_client", "The client credentials are not valid."});
  }
  oauth_.Revoke(ValueOf(*form, "token"));
  return TextReply(200, "");
}

Grant Box::Authenticate(const Call& call) const {
  const auto grant = oauth_.Authenticate(call.headers);
  Require(grant.has_value(),
          {401, "unauthorized", "The access token is missing, unknown or expired."});
  return *grant;
}

http::Reply Box::Me(const Call& call, const User& user) const {
  const std::set<std::string> fields = RequestedFields(call, kUserFields);
  const Json enterprise =
      enterprise_.empty() ? Json()
                          : Json{{"type", "enterprise"}, {"id", "11446498"}, {"name", enterprise_}};
  const Json full = {{"type", "user"},
                     {"id", user.id},
                     {"name", user.name},
                     {"login", user.email},
                     {"created_at", "2021-04-01T09:00:00-07:00"},
                     {"modified_at", "2021-04-01T09:00:00-07:00"},
                     {"language", "en"},
                     {"timezone", "America/Los_Angeles"},
                     // Box has written these as floating-point numbers.
                     {"space_amount", AsDouble(tree_.quota().value_or(std::int64_t{10} << 30))},
                     {"space_used", AsDouble(tree_.used())},
                     {"max_upload_size", AsDouble(max_upload_size_)},
                     {"status", "active"},
                     {"job_title", ""},
                     {"phone", ""},
                     {"address", ""},
                     {"avatar_url", "https://app.box.com/api/avatar/large/" + user.id},
                     {"enterprise", enterprise}};
  Json json;
  for (const char* key : {"type", "id", "name", "login"}) json[key] = full[key];
  for (const std::string& field : fields) json[field] = full[field];
  return JsonReply(200, json);
}

}  // namespace standin::box
