// Uploads: a multipart/form-data body, in Box's layout (attributes, then the file) or in its older
// one (the file, then the folder's id).

#include "standin/services/box/box.h"
#include "standin/services/box/box_api.h"
#include "standin/services/box/multipart.h"
#include "standin/services/digests.h"

namespace standin::box {

// ReadParts fills this from the body, RouteUpload adds the headers, and Store acts on it. An empty
// optional means that the request did not say, which differs from an empty text: a missing name
// has a fallback, an empty one is refused.
struct Box::Upload {
  std::optional<std::string> name;
  std::optional<std::string> parent_id;
  std::string file_name;  // From the file part's header.
  std::string bytes;
  std::optional<std::string> if_match;
  std::optional<std::string> digest;  // "Content-MD5", which holds a SHA-1.
};

namespace {

// The parts as Box reads them. Refuses what it does not know.
Box::Upload ReadParts(const std::vector<FormPart>& parts) {
  Box::Upload upload;
  bool has_file = false;
  for (const FormPart& part : parts) {
    // The filename in its header makes a part a file; the field's name is checked only afterwards.
    if (part.filename) {
      Require(part.name == "file" || part.name == "filename",
              BadRequest("Unknown file part: " + part.name));
      Require(!has_file, BadRequest("The body holds more than one file."));
      has_file = true;
      upload.file_name = *part.filename;
      upload.bytes = part.body;
    } else if (part.name == "attributes") {
      // Only the attributes are bound to come first. A folder_id may follow the file, as it does
      // in the older layout.
      Require(!has_file, {400, "metadata_after_file_contents",
                          "Metadata must be sent before the file contents."});
      const Json attributes = Json::parse(part.body);
      if (attributes.contains("name")) upload.name = attributes.at("name").get<std::string>();
      if (attributes.contains("parent")) {
        upload.parent_id = attributes.at("parent").at("id").get<std::string>();
      }
    } else if (part.name == "folder_id") {
      upload.parent_id = part.body;
    } else {
      throw BadRequest("Unknown part: " + part.name);
    }
  }
  Require(has_file, BadRequest("The body holds no file."));
  return upload;
}

// Goes with the 409 refusal, so that the client learns which item holds the name.
Json Conflict(const Item& item) {
  return {{"conflicts", Json::array({{{"type", item.is_folder() ? "folder" : "file"},
                                      {"id", item.id},
                                      {"etag", std::to_string(item.version)},
                                      {"name", item.name}}})}};
}

}  // namespace

// Serves two addresses: /api/2.0/files/content stores a new file, and the same with an id before
// "content" stores a new version of that file.
http::Reply Box::RouteUpload(const Call& call) {
  constexpr std::string_view kFiles = "/api/2.0/files/";
  const std::string& path = call.url.path;
  Require(call.method == "POST" && path.starts_with(kFiles) && path.ends_with("/content"),
          NotFound());
  // Comes before the body is read, so a call without a live token is refused without taking in its
  // upload.
  Authenticate(call);

  const auto boundary = BoundaryOf(call.Header("Content-Type"));
  Require(boundary.has_value(), BadRequest("The body is no multipart/form-data."));
  Require(ParseCount(call.Header("Content-Length")).has_value(),
          {411, "length_required", "The request must state its length."});
  const auto body = call.body.ReadAll();
  Require(body.has_value(), BadRequest("The body is not as long as it was said to be."));
  const auto parts = ParseFormData(*body, *boundary);
  Require(parts.has_value(), BadRequest("The multipart body is malformed."));

  std::string file_id;
  // This path must be told apart before the cutting below: its prefix and suffix share a slash,
  // which leaves 7 characters, fewer than the 8 to be cut off.
  if (path != "/api/2.0/files/content") {
    const std::string_view rest = std::string_view(path).substr(kFiles.size());
    // For /api/2.0/files/77/content the rest is "77/content", 10 characters long; without the last
    // 8 it is "77".
    const auto id = http::Decode(rest.substr(0, rest.size() - std::string_view("/content").size()));
    Require(id && !id->empty(), NotFound());
    file_id = *id;
  }
  Upload upload = ReadParts(*parts);
  if (call.headers.contains("If-Match")) upload.if_match = call.Header("If-Match");
  if (call.headers.contains("Content-MD5")) upload.digest = call.Header("Content-MD5");
  return Store(upload, file_id);
}

// An empty file_id means a new file. All checks come before the tree is touched, so a refused
// upload leaves the items and the count as they were.
http::Reply Box::Store(const Upload& upload, const std::string& file_id) {
  const auto size = static_cast<std::int64_t>(upload.bytes.size());
  Item* file = file_id.empty() ? nullptr : tree_.ById(file_id);
  Require(file_id.empty() || (file && !file->is_folder()), NotFound());

  // A new version stays in the folder of its file; a parent named in the request is not used.
  Item* folder = file ? file->parent : nullptr;
  if (!file) {
    Require(upload.parent_id.has_value(), BadRequest("The parent folder is missing."));
    folder = tree_.ById(*upload.parent_id);
    Require(folder && folder->is_folder(), NotFound());
  }
  // The name in the attributes wins. Without one, a new version keeps its present name, so sending
  // "b.txt" as a version of "a.txt" leaves it "a.txt"; a new file takes the name from its part's
  // header.
  const std::string name = upload.name.value_or(file ? file->name : upload.file_name);
  if (const auto refusal = CheckName(name)) throw *refusal;
  // A new version normally finds itself under its own name, which is no conflict.
  if (Item* other = tree_.Child(*folder, name); other && other != file) {
    throw Refusal{409, "item_name_in_use", "Item with the same name already exists",
                  Conflict(*other)};
  }
  // A new version needs a writable file, a new file a writable folder.
  Require(!(file ? *file : *folder).read_only, NoPermission());
  // A client that last saw etag 3 gets a 412 once the file is at 4. A new file has no version to
  // compare, so the header has no effect there.
  Require(!file || !upload.if_match || *upload.if_match == std::to_string(file->version),
          {412, "precondition_failed", "The resource has been modified."});
  Require(size <= max_upload_size_,
          {403, "file_size_limit_exceeded", "File size exceeds the limit"});
  Require(tree_.HasRoomFor(size, file),
          {403, "storage_limit_exceeded", "Account storage limit reached"});

  // The client's digits are put in lower case, so a digest in capitals matches too.
  Require(!upload.digest ||
              http::ToLower(*upload.digest) == ToHex(DigestOf(DigestKind::kSha1, upload.bytes)),
          {400, "bad_digest", "The specified content digest does not match the file."});

  const auto content = contents_.Create();
  const auto source = http::MakeBody(upload.bytes);
  // Receive counts the bytes as uploaded traffic, which handing them to Create would not do.
  Require(content->Receive(*source), BadRequest("The file could not be read."));
  ++upload_count_;
  if (file) {
    tree_.Replace(*file, content);
    // The folder is the file's own, so this is purely a rename.
    if (name != file->name) tree_.Move(*file, *folder, name);
  } else {
    file = &tree_.AddFile(*folder, name, content);
  }
  const Json entry = ItemJson(*file, kItemFields, MayDownload(*file));
  // By now `file` is set in both cases, so only file_id still tells a new file from a new version.
  return JsonReply(file_id.empty() ? 201 : 200,
                   {{"total_count", 1}, {"entries", Json::array({entry})}});
}

}  // namespace standin::box
