#include "standin/services/microsoft/transfers.h"

#include <algorithm>
#include <chrono>

#include "standin/services/microsoft/item_json.h"
#include "standin/services/microsoft/tenant.h"

namespace standin::microsoft {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kLargestPut = 250 * kMiB;
constexpr std::int64_t kLargestChunk = 60 * kMiB;
constexpr std::int64_t kChunkUnit = 327'680;

constexpr char kPersonalDownloadHost[] = "public.dm.files.1drv.com";
constexpr char kPersonalUploadHost[] = "sn3302.up.1drv.com";

std::string TicketUrl(const Drive& drive, const char* personal_host, const std::string& path,
                      const std::string& ticket) {
  const Drive::Kind kind = drive.info().kind;
  const std::string host = kind == Drive::Kind::kPersonal   ? personal_host
                           : kind == Drive::Kind::kBusiness ? kMySiteHost
                                                            : kSharePointHost;
  return "https://" + host + path + "?tempauth=" + ticket;
}

std::int64_t DeclaredLength(const Call& call, std::int64_t largest) {
  const auto length = ParseCount(call.Header("Content-Length"));
  if (!length) throw Refusal{411, "invalidRequest", "The request must state its length."};
  Require(*length <= largest, {413, "maxFileSizeExceeded", "The request is too large."});
  return *length;
}

void Receive(Content& content, const Call& call) {
  Require(content.Receive(call.body), Invalid("The body is not as long as it was said to be."));
}

Json Progress(const Content& content) {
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
  const std::string ticket = RandomText();
  downloads_[ticket] = {&drive, file.id, request.user()};
  return Redirect(TicketUrl(drive, kPersonalDownloadHost, "/download", ticket));
}

http::Reply Transfers::Put(const ApiRequest& request, const Destination& destination) {
  const Upload upload = Begin(request, destination);
  Admit(upload, DeclaredLength(request.call, kLargestPut));
  Receive(*upload.content, request.call);
  return Commit(upload);
}

http::Reply Transfers::CreateSession(const ApiRequest& request, const Destination& destination) {
  const Drive& drive = *destination.drive;
  const Upload upload = Begin(request, destination);
  Admit(upload, 0);
  const bool is_under_way = std::ranges::any_of(
      sessions_, [&](const auto& each) { return IsSame(each.second.destination, destination); });
  Require(!is_under_way || drive.info().kind == Drive::Kind::kPersonal,
          {409, "nameAlreadyExists", "A file of that name is being uploaded."});

  const std::string ticket = RandomText();
  sessions_[ticket] = upload;
  Json json = Progress(*upload.content);
  json["uploadUrl"] = TicketUrl(drive, kPersonalUploadHost, "/upload", ticket);
  return JsonReply(200, json);
}

std::optional<http::Reply> Transfers::Answer(const Call& call) {
  const auto is = [&](const char* method, const char* personal_host, const char* path) {
    const std::string& host = call.url.host;
    return call.method == method && call.url.path == path &&
           (host == personal_host || host == kMySiteHost || host == kSharePointHost);
  };
  if (is("GET", kPersonalDownloadHost, "/download")) return SendContent(call.Query("tempauth"));
  if (is("PUT", kPersonalUploadHost, "/upload")) return ReceiveChunk(call, call.Query("tempauth"));
  return std::nullopt;
}

Transfers::Upload Transfers::Begin(const ApiRequest& request, const Destination& destination) {
  Upload upload = {
      .destination = destination, .user = request.user(), .content = contents_.Create()};
  if (request.call.headers.contains("If-Match")) upload.if_match = request.call.Header("If-Match");
  return upload;
}

Item* Transfers::Admit(const Upload& upload, std::int64_t size) {
  Drive& drive = *upload.destination.drive;
  const Item& folder = Found(drive.tree().ById(upload.destination.folder_id));
  Require(folder.is_folder(), NotFound());
  Item* file = drive.tree().Child(folder, upload.destination.name);
  if (!file) drive.RequireValidName(upload.destination.name, false);
  Require(!file || !file->is_folder(), NameTaken());
  drive.RequireWritable(file ? *file : folder, upload.user);

  const auto& tag = upload.if_match;
  Require(!tag || (file && (tag == drive.ETag(*file) || tag == drive.CTag(*file, upload.user))),
          {412, "resourceModified", "The tag does not match the item's."});
  Require(drive.tree().HasRoomFor(size, file), {507, "quotaLimitReached", "The drive is full."});
  return file;
}

http::Reply Transfers::Commit(const Upload& upload) {
  const auto& [drive, folder_id, name] = upload.destination;
  ItemTree& tree = drive->tree();
  if (Item* file = Admit(upload, upload.content->size())) {
    tree.Replace(*file, upload.content);
    return JsonReply(200, ItemJson(*drive, *file, upload.user));
  }
  const Item& file = tree.AddFile(*tree.ById(folder_id), name, upload.content);
  return JsonReply(201, ItemJson(*drive, file, upload.user));
}

http::Reply Transfers::SendContent(const std::string& ticket) {
  Require(downloads_.contains(ticket), NotFound());
  const auto& [drive, file_id, user] = downloads_.at(ticket);
  const Item& file = Found(drive->tree().ById(file_id));
  return DownloadReply(*drive->SeenBy(file, user).content, MimeTypeOf(file.name));
}

http::Reply Transfers::ReceiveChunk(const Call& call, const std::string& ticket) {
  Require(!call.headers.contains("Authorization"), Unauthenticated("This address takes no token."));
  Require(sessions_.contains(ticket), NotFound());
  Upload& upload = sessions_.at(ticket);
  Content& content = *upload.content;

  const auto range = ContentRange::Parse(call.Header("Content-Range"));
  if (!range) throw Invalid("The range is missing or malformed.");
  const bool is_last = range->last + 1 == range->total;
  Require(DeclaredLength(call, kLargestChunk) == range->length(),
          Invalid("The length is not the range's."));
  Require(content.size() == 0 || range->total == upload.total, Invalid("The total has changed."));
  Require(range->first == content.size(), {416, "invalidRange", "Another range is expected."});
  Require(is_last || range->length() % kChunkUnit == 0, Invalid("The chunk is misaligned."));

  Receive(content, call);
  upload.total = range->total;
  if (!is_last) return JsonReply(202, Progress(content));
  return Commit(sessions_.extract(ticket).mapped());
}

}  // namespace standin::microsoft
