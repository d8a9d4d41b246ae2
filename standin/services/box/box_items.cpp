// Items as Box describes and lists them, and downloads by way of the download host.

#include <algorithm>

#include "standin/services/box/box.h"
#include "standin/services/box/box_api.h"

namespace standin::box {
namespace {

// Applies when the request names no limit, and is still subject to the two caps in ListItems.
constexpr std::size_t kDefaultLimit = 100;
// A larger limit is cut to this rather than refused, and the reply states the value after the cut.
constexpr std::size_t kLargestLimit = 1000;
// The largest offset that Box takes; a folder longer than that pages by marker.
constexpr std::size_t kLargestOffset = 10'000;
// PositionOf refuses a marker without this prefix, so a plain offset such as "200" does not pass
// for one.
constexpr std::string_view kMarkerPrefix = "m1-";

// ItemJson silently leaves these out of a file's JSON, and those of kFileOnly out of a folder's,
// even when the request names them.
const std::set<std::string> kFolderOnly = {"folder_upload_email", "sync_state"};
const std::set<std::string> kFileOnly = {"file_version", "sha1", "extension"};

// With a zone offset, as Box writes its times.
Json TimeJson(const Item& item, Time time) {
  // The root is the one item without a parent, and has null for its times.
  if (!item.parent) return nullptr;
  std::string text = FormatTime(std::chrono::floor<std::chrono::seconds>(time));
  text.pop_back();  // The "Z".
  return text + "+00:00";
}

// Null for the root, else the version as text. Store compares If-Match with the same number, so
// the two must go on using the same field.
Json Tag(const Item& item) { return item.parent ? Json(std::to_string(item.version)) : Json(); }

// The root is shown as "All Files", whatever name the tree holds for it.
Json MiniItem(const Item& item) {
  return {{"type", item.is_folder() ? "folder" : "file"},
          {"id", item.id},
          {"sequence_id", Tag(item)},
          {"etag", Tag(item)},
          {"name", item.parent ? item.name : "All Files"}};
}

Json MiniUser() {
  return {
      {"type", "user"}, {"id", kBoxUser.id}, {"name", kBoxUser.name}, {"login", kBoxUser.email}};
}

// Adds up the whole subtree by recursion. ItemJson calls this even when the size was not asked
// for, so listing a folder walks everything below it.
std::int64_t SizeOf(const Item& item) {
  std::int64_t size = item.size();
  for (const Item* child : item.children) size += SizeOf(*child);
  return size;
}

Json PathCollection(const Item& item) {
  Json entries = Json::array();
  for (const Item* ancestor = item.parent; ancestor; ancestor = ancestor->parent) {
    // The walk goes upwards, so inserting at the front puts the root first: a file in A/B gets All
    // Files, A, B. The item itself is not in its path, and the root has an empty one.
    entries.insert(entries.begin(), MiniItem(*ancestor));
  }
  return {{"total_count", entries.size()}, {"entries", entries}};
}

// Takes what follows the last dot: "a.tar.gz" gives "gz", while "README" and "notes." give an
// empty text.
std::string Extension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::size_t CountParameter(const Call& call, const std::string& key, std::size_t fallback) {
  const std::string text = call.Query(key);
  if (text.empty()) return fallback;
  const auto count = ParseCount(text);
  // Require throws, so the count surely holds a value when it is read below.
  Require(count.has_value(), BadRequest("Invalid value '" + text + "' for " + key));
  return static_cast<std::size_t>(*count);
}

// A marker is opaque to the client; this one names the position of the next entry.
std::string MarkerOf(std::size_t position) {
  return std::string(kMarkerPrefix) + std::to_string(position);
}

// The reverse of MarkerOf: "m1-200" gives 200. An empty marker lacks the prefix and is refused
// too.
std::size_t PositionOf(const std::string& marker) {
  const auto position = marker.starts_with(kMarkerPrefix)
                            ? ParseCount(marker.substr(kMarkerPrefix.size()))
                            : std::nullopt;
  Require(position.has_value(), BadRequest("Invalid value '" + marker + "' for marker"));
  return static_cast<std::size_t>(*position);
}

// In UTF-8 each byte after the first of a character has 10 as its top bits. Leaving those out
// counts characters: "é" is the bytes C3 A9 and counts once.
std::size_t CountCodePoints(const std::string& text) {
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Describe falls back on this set, so a field that ItemJson builds but that is missing here would
// not show up in a full description.
const std::set<std::string> kItemFields = {"type",
                                           "id",
                                           "sequence_id",
                                           "etag",
                                           "name",
                                           "created_at",
                                           "modified_at",
                                           "description",
                                           "size",
                                           "path_collection",
                                           "created_by",
                                           "modified_by",
                                           "trashed_at",
                                           "purged_at",
                                           "content_created_at",
                                           "content_modified_at",
                                           "owned_by",
                                           "shared_link",
                                           "parent",
                                           "item_status",
                                           "permissions",
                                           "folder_upload_email",
                                           "sync_state",
                                           "file_version",
                                           "sha1",
                                           "extension"};

// Builds the full set first, then copies the chosen fields onto a fresh short form. So type, id,
// sequence_id, etag and name are there even when `fields` is empty.
Json ItemJson(const Item& item, const std::set<std::string>& fields, bool may_download) {
  const bool is_folder = item.is_folder();
  Json full = MiniItem(item);
  // The tree keeps one creation and one change time, and each serves two fields. Renaming and
  // deleting need a parent, which rules out the root, as well as an item that is not read-only.
  full.update({{"created_at", TimeJson(item, item.created)},
               {"modified_at", TimeJson(item, item.modified)},
               {"content_created_at", TimeJson(item, item.created)},
               {"content_modified_at", TimeJson(item, item.modified)},
               {"trashed_at", nullptr},
               {"purged_at", nullptr},
               {"description", ""},
               {"size", SizeOf(item)},
               {"path_collection", PathCollection(item)},
               {"created_by", MiniUser()},
               {"modified_by", MiniUser()},
               {"owned_by", MiniUser()},
               {"shared_link", nullptr},
               {"parent", item.parent ? MiniItem(*item.parent) : Json()},
               {"item_status", "active"},
               {"permissions",
                {{"can_download", may_download},
                 {"can_upload", !item.read_only},
                 {"can_rename", !item.read_only && item.parent},
                 {"can_delete", !item.read_only && item.parent},
                 {"can_share", true},
                 {"can_invite_collaborator", true},
                 {"can_set_share_access", true},
                 {"can_preview", true},
                 {"can_comment", true}}}});
  if (is_folder) {
    full.update({{"folder_upload_email", nullptr}, {"sync_state", "not_synced"}});
  } else {
    // This id is the content's version, which StartDownload compares with "rev". The etag comes
    // from the item's own version instead.
    full.update(
        {{"file_version", {{"type", "file_version"}, {"id", std::to_string(item.content_version)}}},
         {"extension", Extension(item.name)}});
    // The digest may mean reading the whole file from disk, so it is reckoned only when one of the
    // two fields that show it was asked for.
    if (fields.contains("sha1") || fields.contains("file_version")) {
      const std::string digest = item.content->sha1();
      full["sha1"] = digest;
      full["file_version"]["sha1"] = digest;
    }
  }

  Json json = MiniItem(item);
  for (const std::string& field : fields) {
    // The test for presence matters because `full[field]` would otherwise add a null entry for a
    // field that was never built.
    if ((is_folder ? kFileOnly : kFolderOnly).contains(field) || !full.contains(field)) continue;
    json[field] = full[field];
  }
  return json;
}

// The length is checked first, so a name that is both too long and malformed is refused as too
// long.
std::optional<Refusal> CheckName(const std::string& name) {
  constexpr std::size_t kLongest = 255;
  // Characters count, not bytes: 255 times "é" takes 510 bytes and still passes.
  if (CountCodePoints(name) > kLongest) {
    return Refusal{400, "item_name_too_long", "Item name too long"};
  }
  // Bytes from 0x80 up belong to characters beyond ASCII and pass. Without the cast, a signed char
  // would make them negative and so less than 0x20.
  const bool is_printable = std::ranges::none_of(name, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  // The test for an empty name must come first, since front() and back() need at least one
  // character. Spaces are refused at the ends only: "a b" passes, " a" does not.
  if (name.empty() || name == "." || name == ".." || name.front() == ' ' || name.back() == ' ' ||
      name.find_first_of("/\\") != std::string::npos || !is_printable) {
    return Refusal{400, "item_name_invalid", "Item name invalid"};
  }
  return std::nullopt;
}

http::Reply Box::Describe(const Call& call, const Item& item) const {
  const std::set<std::string> fields = RequestedFields(call, kItemFields);
  // Without a field list Box gives every field.
  return JsonReply(200, ItemJson(item, fields.empty() ? kItemFields : fields, MayDownload(item)));
}

http::Reply Box::ListItems(const Call& call, const Item& folder) const {
  // Unlike in Describe, an empty set stays empty here: the entries then have the short form alone,
  // and no file is hashed.
  const std::set<std::string> fields = RequestedFields(call, kItemFields);
  // The smallest of the three wins: a limit of 5000 with a page_limit of 200 gives pages of 200.
  const std::size_t limit = std::min(
      {CountParameter(call, "limit", kDefaultLimit), kLargestLimit, environment_.page_limit});
  // With a limit of 0 the next marker would name the same position again, and a client that
  // follows markers would not get any further.
  Require(limit > 0, BadRequest("Invalid value '0' for limit"));
  const std::string use_marker = call.Query("usemarker");
  Require(use_marker.empty() || use_marker == "true" || use_marker == "false",
          BadRequest("Invalid value '" + use_marker + "' for usemarker"));
  const bool by_marker = use_marker == "true";
  // Presence counts, not content: an empty marker goes to PositionOf and is refused, rather than
  // starting the listing anew.
  const bool has_marker = call.query.contains("marker");
  Require(by_marker || !has_marker, BadRequest("A marker needs usemarker"));
  std::size_t offset = 0;
  // By marker, the first page has no marker and starts at 0; an offset sent along with it is not
  // looked at.
  if (has_marker) {
    offset = PositionOf(call.Query("marker"));
  } else if (!by_marker) {
    offset = CountParameter(call, "offset", 0);
  }
  Require(by_marker || offset <= kLargestOffset,
          BadRequest("The offset must not exceed " + std::to_string(kLargestOffset)));

  const std::size_t count = folder.children.size();
  Json entries = Json::array();
  // Both bounds are held to the count, so an offset past the end gives an empty page. With 250
  // children, offset 200 and limit 100, this runs from 200 to 249.
  for (std::size_t i = std::min(offset, count); i < std::min(offset + limit, count); ++i) {
    const Item& child = *folder.children[i];
    entries.push_back(ItemJson(child, fields, MayDownload(child)));
  }
  // An endless listing always has a page more to come; past the end, each empty page points one
  // further.
  const Json order = Json::array({{{"by", "type"}, {"direction", "ASC"}}});
  if (by_marker) {
    // The last page's marker is null, where some clients of Box would take "" for one more page.
    const bool more = offset + limit < count || environment_.endless_listings;
    // With 250 children and a limit of 100, the pages point to m1-100, then m1-200, then null.
    return JsonReply(200, {{"entries", entries},
                           {"limit", limit},
                           {"next_marker", more ? Json(MarkerOf(offset + limit)) : Json()},
                           {"order", order}});
  }
  // An endless listing claims at least one entry beyond this page: 250 children at offset 200 with
  // limit 100 give a total of 301.
  const std::size_t total_count =
      environment_.endless_listings ? std::max(count, offset + limit + 1) : count;
  return JsonReply(200, {{"total_count", total_count},
                         {"entries", entries},
                         {"offset", offset},
                         {"limit", limit},
                         {"order", order}});
}

// Sends the client on to a second address instead of sending bytes. The ticket holds a share of
// the content as it is now, so a new version stored before the client follows does not change what
// it receives.
http::Reply Box::StartDownload(const Call& call, const Item& file) {
  Require(MayDownload(file), NoPermission());
  const std::string revision = call.Query("rev");
  // Only the current version can be fetched; any other "rev" gets a 404.
  Require(revision.empty() || revision == std::to_string(file.content_version), NotFound());
  const std::string ticket = RandomText();
  downloads_[ticket] = file.content;
  // Counts the redirect, whether or not the client follows it.
  ++download_count_;
  return Redirect("https://dl.boxcloud.com/d/" + ticket);
}

// Leaves the entry in place, so the same address can be followed more than once.
http::Reply Box::SendDownload(const std::string& ticket) const {
  const auto found = downloads_.find(ticket);
  Require(found != downloads_.end(), NotFound());
  return DownloadReply(*found->second, "application/octet-stream");
}

}  // namespace standin::box
