// Box's description of a file, a folder or a web link, as its replies give it.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_value.h"

namespace cirrolink {

// The short form of an item, as listed in a path.
struct BoxMiniItem {
  std::string type;
  std::string id;
  std::string sequence_id;
  std::string etag;
  std::string name;
};

struct BoxUserRecord {
  std::string type;
  std::string id;
  std::string name;
  std::string login;
};

struct BoxSharedLink {
  std::string url;
  std::string download_url;
  std::string vanity_url;
  bool is_password_enabled = false;
  std::string unshared_at;
  std::int64_t download_count = 0;
  std::int64_t preview_count = 0;
  std::string access;
  bool can_download = false;
  bool can_preview = false;
};

// The members are named as Box names them. What a reply lacks keeps its default. Only some of them
// are read back; the others are kept as Box sent them.
struct BoxMetaData {
  std::string type;  // "file", "folder" or "web_link".
  std::string id;
  std::string sequence_id;
  std::string etag;  // The version tag. The root has none.
  std::string name;
  std::string description;
  std::int64_t size = -1;
  std::vector<BoxMiniItem> path_collection;  // From the root down to the item's folder.

  std::string created_at;
  std::string trashed_at;
  std::string purged_at;
  std::string content_created_at;
  std::string content_modified_at;

  BoxUserRecord created_by;
  BoxUserRecord modified_by;
  BoxUserRecord owned_by;
  BoxSharedLink shared_link;

  struct FileVersion {
    std::string type;
    std::string id;
    std::string sha1;
  } file_version;
  std::string sha1;
  std::string modified_at;
  std::string extension;  // What follows the name's last dot, or the whole name.

  struct UploadEmail {
    std::string access;
    std::string email;
  } folder_upload_email;
  std::string sync_state;

  BoxUserRecord parent;
  std::string item_status;

  bool can_download = true;
  bool can_upload = true;
  bool can_rename = true;
  bool can_delete = true;
  bool can_share = true;
  bool can_invite_collaborator = true;
  bool can_set_share_access = true;

  std::string code;  // Of an error reply.

  bool is_folder() const { return type == "folder"; }
};

// Reads the item found under `prefix`: "" for a reply that is the item, "[entries][3]" for one of
// a list. Values of another JSON type count as absent. Never fails.
void ParseBoxItem(const JSONValue& json, BoxMetaData& item, std::string_view prefix = {});

// The entries of a list reply, in its order. One that is no object gives a default record.
std::vector<BoxMetaData> ParseBoxEntries(const JSONValue& json);

}  // namespace cirrolink
