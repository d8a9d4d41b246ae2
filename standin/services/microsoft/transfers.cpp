/*
 * Moves file contents in and out of the drives: by a single PUT, by an upload session in chunks,
 * and by a redirect to a download address. Both ways of uploading go through Begin, which gathers
 * destination, user and condition, then Admit, which checks them against the drive, and Commit,
 * which checks again and changes the tree. Sessions and download tickets remember their user, so
 * later calls are recognized by address alone. Those calls come in through Answer, ahead of the
 * APIs' own routes.
 */
#include "standin/services/microsoft/transfers.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "standin/services/microsoft/item_json.h"
#include "standin/services/microsoft/tenant.h"

namespace standin::microsoft {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kLargestPut = 250 * kMiB;
constexpr std::int64_t kLargestChunk = 60 * kMiB;
// This is 320 KiB. Chunks other than the last must be a multiple of it; the largest chunk, 60 MiB,
// is 192 of them.
constexpr std::int64_t kChunkUnit = 327'680;

constexpr char kPersonalDownloadHost[] = "public.dm.files.1drv.com";
constexpr char kPersonalUploadHost[] = "sn3302.up.1drv.com";

std::string HostOf(const Drive& drive, const char* personal_host) {
  const Drive::Kind kind = drive.info().kind;
  return kind == Drive::Kind::kPersonal   ? personal_host
         : kind == Drive::Kind::kBusiness ? kMySiteHost
                                          : kSharePointHost;
}

std::string TicketUrl(const Drive& drive, const char* personal_host, const std::string& path,
                      const std::string& ticket) {
  return "https://" + HostOf(drive, personal_host) + path + "?tempauth=" + ticket;
}

// Long and opaque, as the documentation's examples are: several segments, quotes, "=" and
// escapes. A client that decodes or encodes any of it again no longer reaches the session.
std::string SessionUrl(const Drive& drive, const std::string& ticket) {
  // The ticket needs at least 8 characters, or substr(8) can throw. From "abcdefghij" come
  // "01abcdefgh%21ij" in the path and "abcdefghij%2Babcdef%3D%3D" at the end. IsSessionAddress
  // relies on the "/up/" and "/uploadSession" around it.
  return "https://" + HostOf(drive, kPersonalUploadHost) + "/up/" + ticket +
         "/_api/v2.0/drive/items/01" + ticket.substr(0, 8) + "%21" + ticket.substr(8) +
         "/uploadSession?guid='" + Guid(0, 0) +
         "'&overwrite=True&rename=False&dc=0&tempauth=" + ticket + "%2B" + ticket.substr(0, 6) +
         "%3D%3D";
}

// The address of a call as the client sent it.
std::string WholeAddress(const Call& call) {
  std::string address = "https://" + call.url.host + call.url.path;
  if (!call.url.query.empty()) address += "?" + call.url.query;
  return address;
}

// What finds a session: its address with each "%27" read as the quote that it escapes, as the
// service's front end decodes it. Every other escape stays as it is, so that "%2B" is no "+".
std::string SessionKey(std::string address) {
  // Applied both when a session is stored and when it is looked up, so quotes match whether or not
  // the client escaped them. A quote escaped twice, "%2527", does not contain "%27" and finds no
  // session.
  constexpr std::string_view kEscapedQuote = "%27";
  for (std::size_t at = address.find(kEscapedQuote); at != std::string::npos;
       at = address.find(kEscapedQuote, at + 1)) {
    address.replace(at, kEscapedQuote.size(), "'");
  }
  return address;
}

bool IsSessionAddress(const Call& call) {
  const std::string& host = call.url.host;
  return (host == kPersonalUploadHost || host == kMySiteHost || host == kSharePointHost) &&
         call.url.path.starts_with("/up/") && call.url.path.ends_with("/uploadSession");
}

constexpr char kGraphRule[] = "@microsoft.graph.conflictBehavior";
constexpr char kDirectRule[] = "@name.conflictBehavior";

// Graph's spelling, or that of the OneDrive API reached directly.
std::string ConflictRuleName(const ApiRequest& request) {
  return request.legacy_drive_url.empty() ? kGraphRule : kDirectRule;
}

// The other API's spelling would go unheeded, and the file be replaced.
std::string MisspeltRuleName(const ApiRequest& request) {
  return request.legacy_drive_url.empty() ? kDirectRule : kGraphRule;
}

OnConflict ParseRule(const std::string& rule) {
  if (rule == "fail") return OnConflict::kFail;
  if (rule == "rename") return OnConflict::kRename;
  Require(rule == "replace", Invalid("Unknown conflict behavior: " + rule));
  return OnConflict::kReplace;
}

// "Report 1.pdf" for "Report.pdf", or the first number after it that is free.
std::string FreeName(ItemTree& tree, const Item& folder, const std::string& name) {
  if (!tree.Child(folder, name)) return name;
  // Without a dot rfind gives npos, which min turns into the length, so the number goes at the
  // end: "README 1". With several dots the last one counts: "a.tar 1.gz".
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  for (int n = 1;; ++n) {
    std::string candidate = name.substr(0, dot) + " " + std::to_string(n) + name.substr(dot);
    if (!tree.Child(folder, candidate)) return candidate;
  }
}

std::int64_t DeclaredLength(const Call& call, std::int64_t largest) {
  // Judges the stated length alone; whether the body keeps to it shows in Receive.
  const auto length = ParseCount(call.Header("Content-Length"));
  if (!length) throw Refusal{411, "invalidRequest", "The request must state its length."};
  Require(*length <= largest, {413, "maxFileSizeExceeded", "The request is too large."});
  return *length;
}

void Receive(Content& content, const Call& call) {
  Require(content.Receive(call.body), Invalid("The body is not as long as it was said to be."));
}

Json Progress(const Content& content) {
  // The date is reckoned anew for each reply, 24 hours ahead. The range is open and starts at the
  // count of bytes held: "0-" for a new session, "327680-" after one chunk of the smallest size.
  const auto now = std::chrono::floor<Time::duration>(std::chrono::system_clock::now());
  return {{"expirationDateTime", FormatTime(now + std::chrono::hours(24))},
          {"nextExpectedRanges", Json::array({std::to_string(content.size()) + "-"})}};
}

bool IsSame(const Destination& a, const Destination& b) {
  return a.folder_id == b.folder_id && http::ToLower(a.name) == http::ToLower(b.name);
}

}  // namespace

http::Reply Transfers::RedirectToContent(const ApiRequest& request, Drive& drive,
                                         const Item& file) {
  Require(!file.is_folder(), NotFound());
  // The ticket holds the file's id, not its content, so a download gets what the file contains by
  // then. Using a ticket does not remove it.
  const std::string ticket = RandomText();
  downloads_[ticket] = {&drive, file.id, request.user()};
  return Redirect(TicketUrl(drive, kPersonalDownloadHost, "/download", ticket));
}

http::Reply Transfers::Put(const ApiRequest& request, Destination destination) {
  const http::Form& query = request.call.query;
  const std::string rule = ConflictRuleName(request);
  // Any other parameter is refused, the other API's spelling of the rule included.
  Require(std::ranges::all_of(query, [&](const auto& each) { return each.first == rule; }),
          Invalid("Unsupported query: " + request.call.url.query));
  if (query.contains(rule)) destination.on_conflict = ParseRule(query.at(rule));
  const Upload upload = Begin(request, destination);
  // Conflicts, rights and room are checked against the stated length before the body is received.
  // Commit repeats the checks with the length that arrived.
  Admit(upload, DeclaredLength(request.call, kLargestPut));
  Receive(*upload.content, request.call);
  return Commit(upload);
}

http::Reply Transfers::CreateSession(const ApiRequest& request, Destination destination) {
  const Drive& drive = *destination.drive;
  // The body is optional: if it cannot be parsed, the destination keeps the rule it came with.
  if (const Json body = ReadJson(request.call); !body.is_discarded()) {
    const Json item = body.value("item", Json::object());
    Require(!item.contains(MisspeltRuleName(request)), Invalid("Unknown annotation."));
    if (item.contains(ConflictRuleName(request))) {
      destination.on_conflict = ParseRule(item.at(ConflictRuleName(request)).get<std::string>());
    }
  }
  const Upload upload = Begin(request, destination);
  // Users of both generations see this although the tag is the item's current one.
  Require(!upload.if_match || !refuses_session_conditions_,
          {412, "resourceModified", "The tag does not match the item's."});
  // The size is not known yet, so zero stands in and room is judged in Commit. Only the checks
  // matter here; the file returned is not used.
  Admit(upload, 0);
  const bool is_under_way = std::ranges::any_of(
      sessions_, [&](const auto& each) { return IsSame(each.second.destination, destination); });
  Require(!is_under_way || drive.info().kind == Drive::Kind::kPersonal,
          {409, "nameAlreadyExists", "A file of that name is being uploaded."});

  const std::string address = SessionUrl(drive, RandomText());
  // The client gets the address as built, while the map holds its normalized form.
  sessions_[SessionKey(address)] = upload;
  Json json = Progress(*upload.content);
  json["uploadUrl"] = address;
  return JsonReply(200, json);
}

std::optional<http::Reply> Transfers::Answer(const Call& call) {
  const auto is = [&](const char* method, const char* personal_host, const char* path) {
    const std::string& host = call.url.host;
    return call.method == method && call.url.path == path &&
           (host == personal_host || host == kMySiteHost || host == kSharePointHost);
  };
  if (is("GET", kPersonalDownloadHost, "/download")) return SendContent(call.Query("tempauth"));
  if (IsSessionAddress(call)) return AnswerSession(call, SessionKey(WholeAddress(call)));
  return std::nullopt;
}

http::Reply Transfers::AnswerSession(const Call& call, const std::string& address) {
  // A token is refused even when the address leads to no session, as this check comes first.
  Require(!call.headers.contains("Authorization"), Unauthenticated("This address takes no token."));
  Require(sessions_.contains(address), NotFound());
  if (call.method == "PUT") return ReceiveChunk(call, address);
  if (call.method == "GET") return JsonReply(200, Progress(*sessions_.at(address).content));
  Require(call.method == "DELETE", Invalid("Unsupported: " + call.method));
  sessions_.erase(address);
  return {.status = 204};
}

Transfers::Upload Transfers::Begin(const ApiRequest& request, const Destination& destination) {
  Upload upload = {
      .destination = destination, .user = request.user(), .content = contents_.Create()};
  if (request.call.headers.contains("If-Match")) upload.if_match = request.call.Header("If-Match");
  return upload;
}

// Returns the file to replace, or null when a new one is to be added. A destination with a file id
// must exist, and its conflict rule is not consulted. Otherwise an existing name is refused under
// kFail, passed over under kRename and replaced under kReplace, unless it is a folder. It runs
// again in Commit because the drive may have changed since a session opened.
Item* Transfers::Admit(const Upload& upload, std::int64_t size) {
  Drive& drive = *upload.destination.drive;
  Item* file = nullptr;
  if (const std::string& id = upload.destination.file_id; !id.empty()) {
    file = &Found(drive.tree().ById(id));
  } else {
    const Item& folder = Found(drive.tree().ById(upload.destination.folder_id));
    Require(folder.is_folder(), NotFound());
    file = drive.tree().Child(folder, upload.destination.name);
    const OnConflict rule = upload.destination.on_conflict;
    Require(!file || rule != OnConflict::kFail, NameTaken());
    if (rule == OnConflict::kRename) file = nullptr;  // It goes under a name of its own.
    if (!file) drive.RequireValidName(upload.destination.name, false);
    Require(!file || !file->is_folder(), NameTaken());
    if (!file) drive.RequireWritable(folder, upload.user);
  }
  if (file) drive.RequireWritable(*file, upload.user);

  const auto& tag = upload.if_match;
  // Either of the file's two tags satisfies the condition. With no file to replace, any condition
  // fails, which includes every upload under kRename.
  Require(!tag || (file && (tag == drive.ETag(*file) || tag == drive.CTag(*file, upload.user))),
          {412, "resourceModified", "The tag does not match the item's."});
  Require(drive.tree().HasRoomFor(size, file), {507, "quotaLimitReached", "The drive is full."});
  return file;
}

http::Reply Transfers::Commit(const Upload& upload) {
  // The names bind by position, so they must follow the order of Destination's members.
  const auto& [drive, folder_id, name, on_conflict, file_id] = upload.destination;
  ItemTree& tree = drive->tree();
  if (Item* file = Admit(upload, upload.content->size())) {
    tree.Replace(*file, upload.content);
    return JsonReply(200, ItemJson(*drive, *file, upload.user));
  }
  // Needs no check: a destination with a file id has returned above or thrown, and for the others
  // Admit has just found this folder.
  Item& folder = *tree.ById(folder_id);
  const Item& file = tree.AddFile(folder, FreeName(tree, folder, name), upload.content);
  return JsonReply(201, ItemJson(*drive, file, upload.user));
}

http::Reply Transfers::SendContent(const std::string& ticket) {
  Require(downloads_.contains(ticket), NotFound());
  const auto& [drive, file_id, user] = downloads_.at(ticket);
  // A file deleted since the redirect gives 404.
  const Item& file = Found(drive->tree().ById(file_id));
  return DownloadReply(*drive->SeenBy(file, user).content, MimeTypeOf(file.name));
}

http::Reply Transfers::ReceiveChunk(const Call& call, const std::string& address) {
  Upload& upload = sessions_.at(address);
  Content& content = *upload.content;

  // All checks come before Receive, so a chunk refused by them leaves the session as it was and
  // can be sent again. A file of 700000 bytes may arrive as 0-327679, 327680-655359 and
  // 655360-699999. The first two are one unit each and get 202; the third, of 44640 bytes, is the
  // last because 699999 + 1 is the total.
  const auto range = ContentRange::Parse(call.Header("Content-Range"));
  if (!range) throw Invalid("The range is missing or malformed.");
  const bool is_last = range->last + 1 == range->total;
  Require(DeclaredLength(call, kLargestChunk) == range->length(),
          Invalid("The length is not the range's."));
  Require(content.size() == 0 || range->total == upload.total, Invalid("The total has changed."));
  // Chunks must follow one another without gap or overlap, so one that was already stored gets 416
  // when repeated.
  Require(range->first == content.size(), {416, "invalidRange", "Another range is expected."});
  Require(is_last || range->length() % kChunkUnit == 0, Invalid("The chunk is misaligned."));

  Receive(content, call);
  upload.total = range->total;
  if (!is_last) return JsonReply(202, Progress(content));
  // The session ends before Commit runs, so if Commit refuses, the client has to open a new one.
  // The references upload and content must not be used after this line, as the map's entry is
  // gone.
  Upload finished = sessions_.extract(address).mapped();
  // Its condition was the session's, checked as the session opened.
  finished.if_match.reset();
  return Commit(finished);
}

}  // namespace standin::microsoft
