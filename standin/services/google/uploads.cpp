// Uploads to Drive: multipart/related in one request, and resumable sessions.

#include <algorithm>
#include <string_view>
#include <vector>

#include "standin/services/google/drive_reply.h"
#include "standin/services/google/google.h"
#include "standin/services/json.h"

namespace standin::google {
namespace {

// A part's Content-Type, with its spaces removed, and its bytes. Other part headers are read over.
struct Part {
  std::string type;
  std::string body;
};

std::optional<std::string> BoundaryOf(const std::string& content_type) {
  constexpr std::string_view kKey = "boundary=";
  // Just the media type is compared in lower case. The boundary is cut from the header as it came,
  // because its case matters when it is matched against the body.
  if (!http::ToLower(content_type).starts_with("multipart/related")) return std::nullopt;
  const std::size_t key = content_type.find(kKey);
  if (key == std::string::npos) return std::nullopt;
  std::string boundary = content_type.substr(key + kKey.size());
  // From multipart/related; boundary="ab"; x=1 this keeps "ab" with its quotes, which the next
  // step takes off. Without a ";" the rest of the header is the boundary.
  boundary = boundary.substr(0, boundary.find(';'));
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
    boundary = boundary.substr(1, boundary.size() - 2);
  }
  if (boundary.empty()) return std::nullopt;
  return boundary;
}

// Takes a line that ends in LF or in CR LF, without its ending. Nothing when no line ends.
std::optional<std::string_view> TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  // The line is a view into the same body, not a copy, so it must not outlive that body.
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// Where the line break before the next delimiter line starts: "--BOUNDARY" that the end of the line
// or "--" follows.
std::size_t FindDelimiter(std::string_view body, const std::string& delimiter) {
  for (std::size_t at = body.find("\n" + delimiter); at != std::string_view::npos;
       at = body.find("\n" + delimiter, at + 1)) {
    const std::string_view rest = body.substr(at + 1 + delimiter.size());
    // With the boundary "ab" a content line "--abc" is no delimiter, and the search goes on one
    // character later.
    if (rest.starts_with("--") || rest.starts_with("\n") || rest.starts_with("\r\n")) return at;
  }
  return std::string_view::npos;
}

// The parts between the delimiters, each a line "--BOUNDARY" that may end in a bare LF. A part
// ends where the line break before the next delimiter begins.
std::vector<Part> ParseMultipart(std::string_view body, const std::string& boundary) {
  const std::string delimiter = "--" + boundary;
  const Refusal malformed = Invalid("Malformed multipart body.");
  Require(body.starts_with(delimiter), malformed);
  body.remove_prefix(delimiter.size());

  std::vector<Part> parts;
  // Here body starts right behind a "--BOUNDARY": either "--" follows and the rest is ignored, or
  // a line break and the next part. FindDelimiter accepts nothing else, so the loop ends at the
  // closing delimiter or with a refusal.
  while (!body.starts_with("--")) {
    const auto rest_of_line = TakeLine(body);
    Require(rest_of_line && rest_of_line->empty(), malformed);
    Part part;
    for (;;) {
      const auto line = TakeLine(body);
      Require(line.has_value(), malformed);
      if (line->empty()) break;
      const std::size_t colon = line->find(':');
      Require(colon != std::string_view::npos, malformed);
      if (http::ToLower(line->substr(0, colon)) == "content-type") {
        part.type = std::string(line->substr(colon + 1));
        std::erase(part.type, ' ');
      }
    }
    Require(!part.type.empty(), Invalid("Each part needs a Content-Type."));

    // For "abc\r\n--b--" with the boundary "b", next is 4, the LF. The content loses its CR and is
    // "abc"; dropping 4 + 1 + 3 characters then leaves "--", which ends the loop.
    const std::size_t next = FindDelimiter(body, delimiter);
    Require(next != std::string_view::npos, malformed);
    std::string_view content = body.substr(0, next);
    if (content.ends_with('\r')) content.remove_suffix(1);
    part.body = std::string(content);
    parts.push_back(std::move(part));
    body.remove_prefix(next + 1 + delimiter.size());
  }
  return parts;
}

std::int64_t DeclaredLength(const Call& call) {
  const auto length = ParseCount(call.Header("Content-Length"));
  Require(length.has_value(), {411, "required", "Length Required"});
  return *length;
}

}  // namespace

http::Reply Google::RouteUpload(const Request& request) {
  const Call& call = request.call;
  // A null file stands for a new file from here on, also in Destination. POST goes with it, and
  // PATCH with an existing file.
  Item* file = nullptr;
  if (request.path != "/files") {
    constexpr std::string_view kFiles = "/files/";
    Require(request.path.starts_with(kFiles), {404, "notFound", "Not Found"});
    const std::string id = request.path.substr(kFiles.size());
    file = tree_.ById(id);
    Require(file != nullptr, FileNotFound(id));
    Require(!file->is_folder(), {403, "fileNotWritable", "A folder has no content."});
  }
  Require(call.method == (file ? "PATCH" : "POST"),
          {405, "methodNotAllowed", "Method Not Allowed"});

  const std::string type = call.Query("uploadType");
  if (type == "multipart") return Multipart(request, file);
  if (type == "resumable") return StartSession(request, file);
  throw Invalid("Invalid Value: uploadType");
}

Google::Upload Google::Destination(const Request& request, Item* file,
                                   const std::string& metadata) {
  // Text that does not parse, or a name that is no string, throws a JSON exception, which Answer
  // turns into a 400.
  const Json json = metadata.empty() ? Json::object() : Json::parse(metadata);
  Require(json.is_object(), Invalid("The metadata is no object."));
  Upload upload = {.name = json.value("name", ""), .fields = request.call.Query("fields")};
  if (file) {
    Require(!json.contains("parents"),
            {403, "fieldNotWritable",
             "The parents field is not directly writable in update requests. Use the addParents "
             "and removeParents parameters instead."});
    const std::string add = request.call.Query("addParents");
    // Naming the present parent changes nothing and is allowed. The parent can be dereferenced,
    // because RouteUpload refuses folders and with them the root.
    Require(add.empty() || add == file->parent->id,
            {403, "cannotAddParent", "Increasing the number of parents is not allowed."});
    upload.file_id = file->id;
    // folder_id stays empty for an existing file, and an empty name means that Commit keeps the
    // old one.
    return upload;
  }

  if (upload.name.empty()) upload.name = "Untitled";
  upload.folder_id = tree_.root().id;
  if (json.contains("parents")) {
    const Json& parents = json.at("parents");
    Require(parents.is_array() && parents.size() == 1,
            {403, "cannotAddParent", "A file has exactly one parent."});
    upload.folder_id = parents.at(0).get<std::string>();
  }
  // For a session the folder is checked before content is sent. Commit looks it up again, since it
  // may be gone by the end.
  const Item* folder = tree_.ById(upload.folder_id);
  Require(folder != nullptr, FileNotFound(upload.folder_id));
  Require(folder->is_folder(), Invalid("The parent is no folder."));
  Require(!folder->read_only, {403, "insufficientFilePermissions",
                               "The user does not have sufficient permissions for this file."});
  return upload;
}

http::Reply Google::Multipart(const Request& request, Item* file) {
  const Call& call = request.call;
  const auto boundary = BoundaryOf(call.Header("Content-Type"));
  Require(boundary.has_value(), Invalid("Bad content type. Please use multipart."));
  // The value is not used; the call refuses a request without a length before the body is read.
  DeclaredLength(call);
  const auto body = call.body.ReadAll();
  Require(body.has_value(), Invalid("The body is not as long as it was said to be."));

  const std::vector<Part> parts = ParseMultipart(*body, *boundary);
  Require(parts.size() == 2, Invalid("A multipart upload has exactly two parts."));
  Require(http::ToLower(parts[0].type).starts_with(kJsonType),
          Invalid("The first part must be the metadata, as JSON."));

  // Destination comes before Create, so metadata that is refused leaves no content behind.
  Upload upload = Destination(request, file, parts[0].body);
  upload.content = environment_.contents.Create(parts[1].body);
  environment_.contents.traffic().uploaded += upload.content->size();
  return StoredReply(upload, Commit(upload), 200);
}

http::Reply Google::StartSession(const Request& request, Item* file) {
  const Call& call = request.call;
  DeclaredLength(call);
  const auto metadata = call.body.ReadAll();
  Require(metadata.has_value(), Invalid("The body is not as long as it was said to be."));
  Require(metadata->empty() || call.HasType(kJsonType), Invalid("The metadata must be JSON."));

  Upload upload = Destination(request, file, *metadata);
  if (const auto size = ParseCount(call.Header("X-Upload-Content-Length"))) {
    // An announced size that does not fit is refused before a session exists. The header is
    // optional, so ReceiveChunk and Commit check the room as well.
    Require(tree_.HasRoomFor(*size, file), QuotaExceeded());
  }
  upload.content = environment_.contents.Create();

  const std::string id = RandomText();
  // The stored copy shares its Content, still empty, and ReceiveChunk finds it by the id that
  // Location carries.
  sessions_[id] = upload;
  http::Reply reply = TextReply(200, "");
  reply.headers["Location"] = "https://www.googleapis.com/upload/drive/v3/files" +
                              (file ? "/" + file->id : "") +
                              "?uploadType=resumable&upload_id=" + id;
  return reply;
}

http::Reply Google::ReceiveChunk(const Request& request, const std::string& session_id) {
  const Call& call = request.call;
  const auto session = sessions_.find(session_id);
  Require(session != sessions_.end(), {404, "notFound", "The upload session is unknown."});
  Upload& upload = session->second;
  const std::string range_text = call.Header("Content-Range");
  const std::int64_t length = DeclaredLength(call);
  const bool asks_state = range_text.starts_with("bytes */");
  // A completed session has given up its content, so this branch must return before upload.content
  // is dereferenced. It answers a request for the state with the file, which may have been removed
  // since.
  if (!upload.stored_id.empty()) {
    Require(asks_state && length == 0, Invalid("The upload is complete."));
    const Item* file = tree_.ById(upload.stored_id);
    Require(file != nullptr, FileNotFound(upload.stored_id));
    return FileReply(200, *file, IsTrashed(*file), upload.fields);
  }

  Content& content = *upload.content;
  // The last position in Range is inclusive: 262144 bytes give "bytes=0-262143". With nothing
  // received there is no such range, and the header is left out.
  const auto progress = [&] {
    http::Reply reply = TextReply(308, "");
    if (content.size() > 0)
      reply.headers["Range"] = "bytes=0-" + std::to_string(content.size() - 1);
    return reply;
  };

  const auto range = asks_state ? std::nullopt : ContentRange::Parse(range_text);
  const auto total = asks_state ? ParseCount(range_text.substr(8)) : std::optional(range->total);
  Require(asks_state || range.has_value(), Invalid("The Content-Range is malformed."));
  // A negative total means that none was stated yet. The first one accepted, even in a request for
  // the state, binds the later requests.
  Require(total.has_value() && (upload.total < 0 || *total == upload.total),
          Invalid("The total has changed."));
  upload.total = *total;
  if (asks_state) {
    Require(length == 0, Invalid("A request for the state has no body."));
    return progress();
  }

  Require(range->length() == length, Invalid("The length is not the range's."));
  // Chunks join without gap or overlap, so after a shortened chunk the client has to go on from
  // the end that progress reports.
  Require(range->first == content.size(), Invalid("The range does not start where the upload is."));
  // last is inclusive, so "bytes 262144-299999/300000" is the final chunk, which may be smaller
  // than the unit.
  const bool is_last = range->last + 1 == range->total;
  Require(is_last || length >= kChunkUnit, Invalid("The chunk is too small."));
  Require(tree_.HasRoomFor(range->last + 1, tree_.ById(upload.file_id)), QuotaExceeded());

  Require(content.Receive(call.body), Invalid("The body is not as long as it was said to be."));
  if (!is_last) {
    // Whole division rounds down: of 600000 bytes 524288 are kept, and with a limit of 300000 only
    // 262144. A limit below the unit keeps none of the chunk.
    std::int64_t kept = length / kChunkUnit * kChunkUnit;
    if (chunk_limit_) kept = std::min(kept, *chunk_limit_ / kChunkUnit * kChunkUnit);
    content.Truncate(range->first + kept);
    return progress();
  }
  // A session that fails at its end is gone; one that succeeds still answers for its state.
  Upload finished = sessions_.extract(session).mapped();
  // After the extraction, session and upload refer to an entry that is gone, so the rest works on
  // finished.
  const Item& file = Commit(finished);
  http::Reply reply = StoredReply(finished, file, 201);
  // A stored_id marks the session as complete for later requests.
  finished.stored_id = file.id;
  finished.content.reset();
  sessions_[session_id] = std::move(finished);
  return reply;
}

http::Reply Google::StoredReply(const Upload& upload, const Item& file, int created_status) const {
  // created_status counts for new files alone: 200 from Multipart and 201 from a session.
  return FileReply(upload.file_id.empty() ? created_status : 200, file, IsTrashed(file),
                   upload.fields);
}

Item& Google::Commit(const Upload& upload) {
  Item* file = upload.file_id.empty() ? nullptr : tree_.ById(upload.file_id);
  // What Destination found at the start of a session may have changed by now, so the file, its
  // rights and the free room are checked right before the tree is changed.
  Require(upload.file_id.empty() || file, FileNotFound(upload.file_id));
  Require(!file || !file->read_only, {403, "insufficientFilePermissions",
                                      "The user does not have sufficient permissions for this "
                                      "file."});
  Require(tree_.HasRoomFor(upload.content->size(), file), QuotaExceeded());
  if (file) {
    tree_.Replace(*file, upload.content);
    // The rename stays in the same folder and is skipped when the name is empty or unchanged.
    if (!upload.name.empty() && upload.name != file->name) {
      tree_.Move(*file, *file->parent, upload.name);
    }
    return *file;
  }
  Item* folder = tree_.ById(upload.folder_id);
  Require(folder != nullptr, FileNotFound(upload.folder_id));
  return tree_.AddFile(*folder, upload.name, upload.content);
}

}  // namespace standin::google
