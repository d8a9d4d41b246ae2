/*
 * Answers requests to the sign-in, token and API hosts from a tree of items. Answer wraps Route,
 * so code further down can throw a Refusal and have it become the error reply. Route hands sign-in
 * and token calls to the OAuth server, lets chunks of a resumable upload in by their session id,
 * and demands a token with the Drive scope for the rest. The metadata calls build a full JSON
 * resource and cut it down with the Selection parsed from "fields".
 */
#include "standin/services/google/google.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "standin/http/sandbox_clients.h"
#include "standin/services/digests.h"
#include "standin/services/google/drive_reply.h"
#include "standin/services/json.h"

namespace standin::google {
namespace {

constexpr std::string_view kApiHost = "www.googleapis.com";
constexpr std::string_view kAccountsHost = "accounts.google.com";
constexpr std::string_view kTokenHost = "oauth2.googleapis.com";
constexpr char kFolderType[] = "application/vnd.google-apps.folder";
constexpr std::size_t kLargestPage = 1000;
constexpr std::size_t kDefaultPage = 100;

// A "fields" parameter: each member with what it selects of its own members, all when empty.
struct Selection {
  std::map<std::string, Selection> members;
};

// Reads "a,b(c,d)" up to the end or an unmatched ")".
Selection ParseSelection(std::string_view& text) {
  // Each call handles one level and leaves the ")" for its caller to take. In
  // "files(id,name),kind" the outer call reads "files", the inner one stops at ")" with id and
  // name, and the outer one goes on with ",kind".
  Selection selection;
  while (!text.empty() && text.front() != ')') {
    // Without a further separator end is npos: substr then takes the rest, and the min below keeps
    // remove_prefix within the text.
    const std::size_t end = text.find_first_of(",()");
    std::string name(text.substr(0, end));
    Require(!name.empty(), Invalid("Invalid field selection."));
    text.remove_prefix(std::min(end, text.size()));
    Selection& member = selection.members[name];
    if (!text.empty() && text.front() == '(') {
      text.remove_prefix(1);
      member = ParseSelection(text);
      Require(!text.empty() && text.front() == ')', Invalid("Invalid field selection."));
      text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
  return selection;
}

Selection SelectionOf(const std::string& fields) {
  std::string_view text = fields;
  Selection selection = ParseSelection(text);
  // Text is left over only when a ")" has no partner, as in "id)name".
  Require(text.empty(), Invalid("Invalid field selection."));
  return selection;
}

// A member that is absent is left out.
Json Select(const Json& value, const Selection& selection) {
  if (selection.members.empty()) return value;
  if (value.is_array()) {
    Json elements = Json::array();
    for (const Json& element : value) elements.push_back(Select(element, selection));
    return elements;
  }
  Json selected = Json::object();
  for (const auto& [name, members] : selection.members) {
    // contains is false for anything but an object, so a selection below a plain value, as in
    // "name(x)", yields an empty object.
    if (value.contains(name)) selected[name] = Select(value.at(name), members);
  }
  return selected;
}

// Refuses a member that the resource does not know.
template <std::size_t N>
void RequireKnown(const Selection& selection, const char* const (&known)[N]) {
  // Checks one level. A wrong name deeper down, as in "user(x)", passes here, and Select leaves it
  // out.
  for (const auto& [name, members] : selection.members) {
    Require(std::ranges::count(known, name) > 0, Invalid("Invalid field selection " + name));
  }
}

// Builds the full resource, from which SelectFile picks. An item without a parent is the root,
// which shows as "My Drive" with an empty list of parents. Version and size are written as
// strings, not as numbers.
Json FileJson(const Item& item, bool trashed) {
  Json json = {
      {"kind", "drive#file"},
      {"id", item.id},
      {"name", item.parent ? item.name : "My Drive"},
      {"mimeType", item.is_folder() ? kFolderType : MimeTypeOf(item.name)},
      {"version", std::to_string(item.version)},
      {"createdTime", FormatTime(item.created)},
      {"modifiedTime", FormatTime(item.modified)},
      {"capabilities", {{"canEdit", !item.read_only}, {"canDownload", !item.is_folder()}}},
      {"shared", false},
      {"trashed", trashed},
      {"parents", item.parent ? Json::array({item.parent->id}) : Json::array()},
  };
  if (!item.is_folder()) {
    json["size"] = std::to_string(item.size());
    // Each version of the content is a revision of its own.
    json["headRevisionId"] =
        "0B" + Hex(item.serial, 6) + "r" + std::to_string(item.content_version);
  }
  return json;
}

// The fields that every file has, and those that come without "fields".
constexpr const char* kFileMembers[] = {
    "kind",           "id",           "name",         "mimeType",      "version", "createdTime",
    "modifiedTime",   "capabilities", "shared",       "trashed",       "parents", "size",
    "headRevisionId", "md5Checksum",  "sha1Checksum", "sha256Checksum"};
constexpr char kDefaultFileFields[] = "kind,id,name,mimeType";

// Binary content alone has them, and they come only when named: each is reckoned once for each
// version of the content, never for a reply that does not ask.
constexpr std::pair<const char*, DigestKind> kChecksums[] = {
    {"md5Checksum", DigestKind::kMd5},
    {"sha1Checksum", DigestKind::kSha1},
    {"sha256Checksum", DigestKind::kSha256}};

Json SelectFile(const Item& item, bool trashed, const Selection& selection) {
  Json json = FileJson(item, trashed);
  // A folder may be asked for a checksum, since the name is known, but its reply leaves the member
  // out. Hashing has to happen before Select, which can pick only what json holds.
  if (!item.is_folder()) {
    for (const auto& [name, kind] : kChecksums) {
      if (selection.members.contains(name)) json[name] = ToHex(item.content->Hash(kind));
    }
  }
  return Select(json, selection);
}

Selection FileSelection(const std::string& fields) {
  Selection selection = SelectionOf(fields.empty() ? kDefaultFileFields : fields);
  RequireKnown(selection, kFileMembers);
  return selection;
}

// "'ID' in parents", perhaps with " and trashed=false". Quotes and backslashes in the id are
// escaped with a backslash.
struct Query {
  std::string folder_id;
  bool without_trashed = false;
};

Query ParseQuery(std::string_view q) {
  const Refusal invalid = {400, "invalid", "Invalid Value", "global"};
  Require(q.starts_with('\''), invalid);
  Query query;
  // Starts after the opening quote. In 'a\'b' the backslash is skipped and folder_id becomes a'b;
  // a backslash before a character other than these two is refused.
  std::size_t at = 1;
  for (; at < q.size() && q[at] != '\''; ++at) {
    if (q[at] == '\\') {
      Require(++at < q.size() && (q[at] == '\'' || q[at] == '\\'), invalid);
    }
    query.folder_id += q[at];
  }
  Require(at < q.size(), invalid);
  std::string rest(q.substr(at + 1));
  // With the spaces gone, "trashed=false" and "trashed = false" compare alike.
  std::erase(rest, ' ');
  query.without_trashed = rest == "inparentsandtrashed=false";
  Require(query.without_trashed || rest == "inparents", invalid);
  return query;
}

std::optional<http::Form> TokenParameters(const Call& call) {
  http::Form form = call.query;
  // Nothing is returned for another method or an unreadable form, and the callers answer that with
  // their error. A POST of another type is served from its query alone.
  if (call.method != "POST") return std::nullopt;
  if (call.HasType("application/x-www-form-urlencoded")) {
    const auto body = call.ReadForm();
    if (!body) return std::nullopt;
    form.insert(body->begin(), body->end());
  }
  return form;
}

OAuthServer::Options OAuthOptions() {
  return {.clients = {{.id = sandbox::kGoogleClientId.value,
                       .redirect_uris = {"velmora2021.oauth2:/gdlogin/?"}},
                      {.id = sandbox::kGoogleFreeClientId.value,
                       .redirect_uris = {"skimlo2021.oauth2:/gdlogin/?"}},
                      {.id = sandbox::kGoogleRelayClientId.value,
                       .secret = sandbox::kGoogleRelayClientSecret.value,
                       .redirect_uris = {sandbox::kRedirectRelay.value}}},
          .user = kUser,
          .revocation = OAuthServer::Revocation::kUserAndClient};
}

std::string MakeId(std::uint64_t serial) {
  if (serial == 0) return "0AKsandboxRootFolderUk9PVA";
  // Multiplying by an odd number modulo 2^64 gives different results for different serials, so the
  // ids look unordered, yet a serial gives the same id each time.
  return "1" + Hex(serial * 0x9E3779B97F4A7C15ULL, 16) + "-g_" + Hex(serial, 6);
}

}  // namespace

http::Reply RefusalReply(const Refusal& refusal) {
  const Json error = {
      {"domain", refusal.domain}, {"reason", refusal.reason}, {"message", refusal.message}};
  return JsonReply(refusal.status, {{"error",
                                     {{"code", refusal.status},
                                      {"message", refusal.message},
                                      {"errors", Json::array({error})}}}});
}

http::Reply FileReply(int status, const Item& item, bool trashed, const std::string& fields) {
  return JsonReply(status, SelectFile(item, trashed, FileSelection(fields)));
}

Google::Google(Environment& environment)
    : environment_(environment),
      tree_(environment.contents, MakeId, ItemTree::Names::kFree),
      oauth_(OAuthOptions()) {}

// The pointers lead into this object, so they hold only as long as it lives.
std::vector<Service::Storage> Google::Storages() { return {{"googleDrive", &tree_, &oauth_}}; }

// Page tokens, upload sessions and the chunk limit are not part of the saved state.
void Google::Keep(Json& state, Shelf& shelf) const {
  state["googleDrive"] = {{"tree", tree_.Keep(shelf)}, {"trashed", trashed_}};
}

void Google::Restore(const Json& state, Shelf& shelf) {
  // The check has to come first, because the constant operator[] below must not be used with an
  // absent key. Without saved state the tree and the trash stay as they are.
  if (!state.contains("googleDrive")) return;
  const Json& kept = state["googleDrive"];
  tree_.Restore(kept.at("tree"), shelf);
  trashed_ = kept.at("trashed").get<std::set<std::string>>();
}

std::optional<http::Reply> Google::Answer(const Call& call) {
  try {
    // Nothing is returned when the host is not one of the three. The JSON errors caught below come
    // from input such as metadata that does not parse or a parent id that is a number.
    return Route(call);
  } catch (const Refusal& refusal) {
    return RefusalReply(refusal);
  } catch (const Json::exception& error) {
    return RefusalReply(Invalid(error.what()));
  }
}

std::optional<http::Reply> Google::Route(const Call& call) {
  const std::string& host = call.url.host;
  // A path that cannot be decoded becomes empty and so matches no route.
  const std::string path = http::Decode(call.url.path).value_or("");
  if (host == kAccountsHost) {
    if (path == "/o/oauth2/auth" || path == "/o/oauth2/v2/auth") {
      Require(call.method == "GET", {405, "methodNotAllowed", "Use GET."});
      return oauth_.Authorize(call.query);
    }
    if (path == "/o/oauth2/revoke") return Revoke(call);
    return TextReply(404, "No such page.", "text/html");
  }
  if (host == kTokenHost) {
    if (path == "/token") return Token(call);
    if (path == "/revoke") return Revoke(call);
    return TextReply(404, "No such page.", "text/html");
  }
  if (host != kApiHost) return std::nullopt;
  if (path == "/oauth2/v4/token") return Token(call);

  // The address of a resumable upload is its own authority.
  if (path.starts_with("/upload/drive/v3/") && call.method == "PUT") {
    // This stands before the token check, so a chunk needs no Authorization header. ReceiveChunk
    // uses neither the path nor the user of the request.
    return ReceiveChunk({call, path, {}}, call.Query("upload_id"));
  }

  const auto grant = oauth_.Authenticate(call.headers);
  Require(grant.has_value(), {401, "authError", "Invalid Credentials"});
  // The scopes are compared as whole words, so a longer one that merely begins with the Drive
  // scope, such as its "drive.readonly" variant, is not enough.
  Require(std::ranges::count(Split(grant->scope, ' '), kDriveScope) > 0,
          {403, "insufficientPermissions", "Insufficient Permission"});
  constexpr std::string_view kApi = "/drive/v3";
  constexpr std::string_view kUpload = "/upload/drive/v3";
  if (path.starts_with(kApi)) return RouteDrive({call, path.substr(kApi.size()), grant->user});
  if (path.starts_with(kUpload)) {
    return RouteUpload({call, path.substr(kUpload.size()), grant->user});
  }
  throw Refusal{404, "notFound", "Not Found"};
}

http::Reply Google::Token(const Call& call) {
  const auto form = TokenParameters(call);
  if (!form) return JsonReply(400, {{"error", "invalid_request"}});
  const auto outcome = oauth_.Exchange(*form);
  if (const auto* error = std::get_if<OAuthError>(&outcome)) {
    return JsonReply(error->code == "invalid_client" ? 401 : 400,
                     {{"error", error->code}, {"error_description", error->description}});
  }
  const auto& tokens = std::get<Tokens>(outcome);
  Json json = {{"access_token", tokens.access_token},
               {"expires_in", tokens.lifetime.count()},
               {"scope", tokens.grant.scope},
               {"token_type", "Bearer"}};
  if (!tokens.refresh_token.empty()) json["refresh_token"] = tokens.refresh_token;
  return JsonReply(200, json);
}

http::Reply Google::Revoke(const Call& call) {
  const auto form = call.method == "GET" ? std::optional(call.query) : TokenParameters(call);
  if (!form || !oauth_.Revoke(ValueOf(*form, "token"))) {
    return JsonReply(400, {{"error", "invalid_token"}, {"error_description", "Bad Request"}});
  }
  return JsonReply(200, Json::object());
}

http::Reply Google::RouteDrive(const Request& request) {
  const Call& call = request.call;
  Require(call.method == "GET", {405, "methodNotAllowed", "Method Not Allowed"});
  if (request.path == "/about") return About(request);
  if (request.path == "/files") return List(request);

  constexpr std::string_view kFiles = "/files/";
  Require(request.path.starts_with(kFiles), {404, "notFound", "Not Found"});
  const std::string id = request.path.substr(kFiles.size());
  // "root" is an alias resolved here, before the tree is asked for an id. Trash leaves the item in
  // the tree, so a trashed one is still served.
  Item* item = id == "root" ? &tree_.root() : tree_.ById(id);
  Require(item != nullptr, FileNotFound(id));
  if (call.Query("alt") == "media") return Media(*item);
  Require(!call.query.contains("alt"), Invalid("Invalid Value"));
  return Get(request, *item);
}

http::Reply Google::About(const Request& request) const {
  const std::string fields = request.call.Query("fields");
  Require(!fields.empty(),
          {400, "required", "The 'fields' parameter is required for this method."});
  const User& user = request.user;
  const Json about = {{"kind", "drive#about"},
                      {"maxUploadSize", "5242880000000"},
                      {"user",
                       {{"kind", "drive#user"},
                        {"displayName", user.name},
                        {"emailAddress", user.email},
                        {"permissionId", user.id}}}};
  // With "user(emailAddress)" the reply holds a user of that one member, and kind and
  // maxUploadSize are left out.
  const Selection selection = SelectionOf(fields);
  constexpr const char* kMembers[] = {"kind", "maxUploadSize", "user"};
  RequireKnown(selection, kMembers);
  return JsonReply(200, Select(about, selection));
}

http::Reply Google::List(const Request& request) {
  const Call& call = request.call;
  const Query query = ParseQuery(call.Query("q"));
  const Item* folder = tree_.ById(query.folder_id);
  Require(folder != nullptr, FileNotFound(query.folder_id));

  // A page asked for holds at most kLargestPage; without pageSize, at most kDefaultPage.
  std::size_t page_size = std::min(environment_.page_limit, kDefaultPage);
  if (call.query.contains("pageSize")) {
    // Zero, or text that is no number, is refused, while 5000 is accepted and cut to 1000, or to
    // the environment's limit if that is lower.
    const auto wanted = ParseCount(call.Query("pageSize"));
    Require(wanted && *wanted > 0, Invalid("Invalid Value"));
    page_size =
        std::min({environment_.page_limit, kLargestPage, static_cast<std::size_t>(*wanted)});
  }
  std::size_t position = 0;
  if (call.query.contains("pageToken")) {
    const auto page = page_tokens_.find(call.Query("pageToken"));
    // A token belongs to the folder it was issued for. It stays in the map after use, so the same
    // page can be asked for again.
    Require(page != page_tokens_.end() && page->second.folder_id == folder->id,
            Invalid("Invalid Value"));
    position = page->second.position;
  }

  const std::string fields = call.Query("fields");
  Selection selection =
      SelectionOf(fields.empty() ? "kind,incompleteSearch,nextPageToken,files" : fields);
  constexpr const char* kMembers[] = {"kind", "incompleteSearch", "nextPageToken", "files"};
  RequireKnown(selection, kMembers);
  Selection* file = nullptr;
  if (selection.members.contains("files")) {
    // file points into selection, so filling in the default here also changes what the final
    // Select keeps. A null file means that no files are wanted, and the loop below builds none.
    file = &selection.members.at("files");
    if (file->members.empty()) *file = FileSelection("");
    RequireKnown(*file, kFileMembers);
  }

  // Trashed files are left out after the page is cut, which leaves it short or even empty.
  const auto& children = folder->children;
  // Of 250 children in pages of 100, the pages end at 100, 200 and 250, and the last gets no
  // token. If children have gone since the token was made, position may lie past the end; the loop
  // then does nothing.
  const std::size_t end = std::min(children.size(), position + page_size);
  Json files = Json::array();
  for (std::size_t at = position; at < end && file; ++at) {
    const Item& child = *children[at];
    if (!query.without_trashed || !IsTrashed(child))
      files.push_back(SelectFile(child, IsTrashed(child), *file));
  }
  Json list = {{"kind", "drive#fileList"}, {"incompleteSearch", false}, {"files", files}};
  // endless_listings gives a token even at the end, and following it leads to empty pages with new
  // tokens.
  if (end < children.size() || environment_.endless_listings) {
    const std::string token = "~!!~" + RandomText() + "+/=";
    // The position counts children, trashed ones included, so what a query leaves out does not
    // shift the next page.
    page_tokens_[token] = {folder->id, end};
    list["nextPageToken"] = token;
  }
  // nextPageToken is shown only if selected: "fields=files" hides it even when more pages follow.
  return JsonReply(200, Select(list, selection));
}

http::Reply Google::Get(const Request& request, const Item& item) const {
  return FileReply(200, item, IsTrashed(item), request.call.Query("fields"));
}

http::Reply Google::Media(const Item& item) const {
  // The check must come before the content is dereferenced.
  Require(!item.is_folder(),
          {403, "fileNotDownloadable", "Only files with binary content can be downloaded."});
  return DownloadReply(*item.content, MimeTypeOf(item.name));
}

}  // namespace standin::google
