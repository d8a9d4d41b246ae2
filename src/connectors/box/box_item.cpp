/*
 * Turns Box's JSON replies into BoxMetaData records. ParseBoxItem pairs the document with a path
 * prefix in an ItemReader, so the same keys serve a reply that is one item and an entry of a list.
 * ParseBoxEntries passes the whole document again for each entry and changes only the prefix. The
 * item's type has to be read before the sections for files and folders, which depend on it.
 */
#include "connectors/box/box_item.h"

#include <fmt/core.h>

namespace cirrolink {
namespace {

// Reads the values of one item, each under the item's prefix.
class ItemReader {
 public:
  ItemReader(const JSONValue& json, std::string_view prefix) : json_(json), prefix_(prefix) {}

  bool Has(std::string_view key) const { return GetJsonType(json_, Path(key)) != JsonType::kUnset; }
  void Text(std::string_view key, std::string& out) const { GetJsonString(json_, Path(key), out); }
  void Integer(std::string_view key, std::int64_t& out) const {
    GetJsonInteger(json_, Path(key), out);
  }
  void Boolean(std::string_view key, bool& out) const { GetJsonBoolean(json_, Path(key), out); }
  std::size_t ArraySize(std::string_view key) const {
    return GetJsonArray(json_, Path(key)).size();
  }

  // Each key is joined twice: here with the field, then in Text with the prefix. Prefix
  // "[entries][2]" and key "[path_collection][entries][0]" lead to
  // "[entries][2][path_collection][entries][0][id]".
  void MiniItem(std::string_view key, BoxMiniItem& item) const {
    Text(Join(key, "[type]"), item.type);
    Text(Join(key, "[id]"), item.id);
    Text(Join(key, "[sequence_id]"), item.sequence_id);
    Text(Join(key, "[etag]"), item.etag);
    Text(Join(key, "[name]"), item.name);
  }

  void User(std::string_view key, BoxUserRecord& user) const {
    Text(Join(key, "[type]"), user.type);
    Text(Join(key, "[id]"), user.id);
    Text(Join(key, "[name]"), user.name);
    Text(Join(key, "[login]"), user.login);
  }

 private:
  static std::string Join(std::string_view a, std::string_view b) {
    return std::string(a).append(b);
  }
  std::string Path(std::string_view key) const { return Join(prefix_, key); }

  // A reference and a view, not copies: the document and the prefix's text must outlive the
  // reader.
  const JSONValue& json_;
  std::string_view prefix_;
};

void ParseSharedLink(const ItemReader& read, BoxSharedLink& link) {
  // The URL decides whether there is a link at all. Without it the record keeps its defaults:
  // empty texts, counts of 0 and flags of false.
  if (!read.Has("[shared_link][url]")) return;
  read.Text("[shared_link][url]", link.url);
  read.Text("[shared_link][download_url]", link.download_url);
  read.Text("[shared_link][vanity_url]", link.vanity_url);
  read.Boolean("[shared_link][is_password_enabled]", link.is_password_enabled);
  read.Text("[shared_link][unshared_at]", link.unshared_at);
  read.Integer("[shared_link][download_count]", link.download_count);
  read.Integer("[shared_link][preview_count]", link.preview_count);
  read.Text("[shared_link][access]", link.access);
  read.Boolean("[shared_link][permissions][can_download]", link.can_download);
  read.Boolean("[shared_link][permissions][can_preview]", link.can_preview);
}

std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // "report.tar.gz" gives "gz" and "README" gives "README". For "notes." the cut starts at the end
  // of the text, which substr allows, and the result is empty.
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

void ParseBoxItem(const JSONValue& json, BoxMetaData& item, std::string_view prefix) {
  const ItemReader read(json, prefix);
  BoxMiniItem mini;
  // The empty key makes the paths point at the item itself, whose first five fields are those of
  // the short form.
  read.MiniItem("", mini);
  item.type = std::move(mini.type);
  item.id = std::move(mini.id);
  item.sequence_id = std::move(mini.sequence_id);
  item.etag = std::move(mini.etag);
  item.name = std::move(mini.name);
  read.Text("[description]", item.description);
  read.Integer("[size]", item.size);

  const std::size_t ancestors = read.ArraySize("[path_collection][entries]");
  for (std::size_t i = 0; i < ancestors; ++i) {
    // The reference from emplace_back is used up before the next round can move the vector's
    // elements. Ancestors are appended, never cleared first, so the record must come in fresh, as
    // ParseBoxEntries and ParseBoxMetaDataResponse pass it.
    read.MiniItem(fmt::format("[path_collection][entries][{}]", i),
                  item.path_collection.emplace_back());
  }

  read.Text("[created_at]", item.created_at);
  read.Text("[trashed_at]", item.trashed_at);
  read.Text("[purged_at]", item.purged_at);
  read.Text("[content_created_at]", item.content_created_at);
  read.Text("[content_modified_at]", item.content_modified_at);
  read.User("[created_by]", item.created_by);
  read.User("[modified_by]", item.modified_by);
  read.User("[owned_by]", item.owned_by);
  ParseSharedLink(read, item.shared_link);

  if (item.type == "file") {
    read.Text("[file_version][type]", item.file_version.type);
    if (read.Has("[file_version][type]")) {
      read.Text("[file_version][id]", item.file_version.id);
      read.Text("[file_version][sha1]", item.file_version.sha1);
    }
    read.Text("[sha1]", item.sha1);
    read.Text("[modified_at]", item.modified_at);
    if (!item.name.empty()) item.extension = ExtensionOf(item.name);
  }
  if (item.type == "folder") {
    read.Text("[folder_upload_email][access]", item.folder_upload_email.access);
    if (read.Has("[folder_upload_email][access]")) {
      read.Text("[folder_upload_email][email]", item.folder_upload_email.email);
    }
    read.Text("[sync_state]", item.sync_state);
  }

  // The parent is a folder, but its type, id and name have the same keys as a user's, so User
  // reads it too.
  read.User("[parent]", item.parent);
  read.Text("[item_status]", item.item_status);

  // These start as true, unlike the flags of a shared link, so only a false in the reply withdraws
  // a permission.
  read.Boolean("[permissions][can_delete]", item.can_delete);
  read.Boolean("[permissions][can_download]", item.can_download);
  read.Boolean("[permissions][can_invite_collaborator]", item.can_invite_collaborator);
  read.Boolean("[permissions][can_rename]", item.can_rename);
  read.Boolean("[permissions][can_set_share_access]", item.can_set_share_access);
  read.Boolean("[permissions][can_share]", item.can_share);
  read.Boolean("[permissions][can_upload]", item.can_upload);
}

std::vector<BoxMetaData> ParseBoxEntries(const JSONValue& json) {
  const std::size_t count = GetJsonArray(json, "[entries]").size();
  std::vector<BoxMetaData> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The formatted prefix is a temporary. It lives until the call returns, which is as long as
    // the reader inside needs it.
    ParseBoxItem(json, entries[i], fmt::format("[entries][{}]", i));
  }
  return entries;
}

}  // namespace cirrolink
