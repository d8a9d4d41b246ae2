// A OneDrive or a SharePoint library: an item tree, and what Microsoft keeps about its files.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/services/item_tree.h"
#include "standin/services/oauth_server.h"

namespace standin::microsoft {

std::string Guid(std::uint64_t group, std::uint64_t member);

class Drive {
 public:
  enum class Kind { kPersonal, kBusiness, kLibrary };

  struct Info {
    Kind kind;
    std::string name;
    std::string web_url;
    std::string site_id;  // Of a library.
  };

  // The JSON text of each value under its column's name: "12.5", "true", R"(["North"])".
  using Fields = std::map<std::string, std::string>;

  // A file as one user sees it. Others do not see what changes during a check-out.
  struct Version {
    ContentPtr content;
    int content_version = 0;
    Fields fields;
  };

  // No two drives have the same `number`; it goes into every id.
  Drive(ContentStore& contents, std::uint64_t number, Info info);

  ItemTree& tree() { return tree_; }
  const std::string& id() const { return id_; }
  std::string list_id() const;
  const Info& info() const { return info_; }

  // By path, for tests.

  // As a browser shows it, percent-encoded.
  std::string WebUrl(std::string_view path) const;
  void CheckOut(std::string_view path, const User& user) { CheckOut(tree_.At(path), user); }
  void CheckIn(std::string_view path) { CheckIn(tree_.At(path), ""); }
  // The user's id; empty when the file is not checked out.
  std::string CheckedOutBy(std::string_view path);
  // Of every check-in, oldest first.
  std::vector<std::string> Comments(std::string_view path);
  // A file's values as they now stand, to be read or changed. A column without one is absent.
  Fields& FieldsOf(std::string_view path) { return records_[tree_.At(path).id].fields; }
  // The JSON text of a column's definition; it needs no "id".
  void AddColumn(std::string definition) { columns_.push_back(std::move(definition)); }
  // From now on a check-out, a check-in and a change of fields move "cTag" as well as "eTag".
  void MoveContentTagWithMetadata() { content_tag_is_restless_ = true; }
  // From now on the file's "size" is stated as `size`, whatever its content, as the service does
  // for a file whose largest stream (a preview, say) is not its content.
  void StateSize(std::string_view path, std::int64_t size) {
    records_[tree_.At(path).id].stated_size = size;
  }

  // By item, for the API. These throw a Refusal.

  void RequireValidName(std::string_view name, bool is_folder) const;
  void RequireWritable(const Item& item, const User& user) const;
  void CheckOut(Item& file, const User& user);
  void CheckIn(Item& file, std::string comment);
  void DiscardCheckOut(Item& file);
  void SetFields(Item& file, Fields fields);

  // Null when the file is not checked out.
  const User* Holder(const Item& file) const;
  Version SeenBy(const Item& file, const User& user) const;
  std::string ETag(const Item& item) const;
  std::string CTag(const Item& item, const User& user) const;
  // What "size" says of the file.
  std::int64_t StatedSize(const Item& file, const User& user) const;
  const std::vector<std::string>& columns() const { return columns_; }

 private:
  struct Hold {
    User user;
    Version before;
  };
  struct Record {
    Fields fields;
    std::vector<std::string> comments;
    std::optional<Hold> hold;
    std::optional<std::int64_t> stated_size;
  };

  const Record& RecordOf(const Item& item) const;
  Hold Release(const Item& file);
  void NoteMetadataChange(Item& item);
  std::string Tag(const Item& item, const std::string& prefix, int version) const;

  std::uint64_t number_;
  Info info_;
  std::string id_;
  ItemTree tree_;
  std::map<std::string, Record> records_;  // By item id.
  std::vector<std::string> columns_;
  bool content_tag_is_restless_ = false;
};

}  // namespace standin::microsoft
