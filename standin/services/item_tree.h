// The files and folders of one drive, whichever service it belongs to.

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "standin/services/content.h"
#include "standin/services/shelf.h"

namespace standin {

using Time = std::chrono::sys_time<std::chrono::milliseconds>;

// Only `read_only` is set directly; all else changes through the tree.
struct Item {
  std::string id;
  std::uint64_t serial = 0;  // Counts the tree's items from 0, the root.
  std::string name;
  Item* parent = nullptr;       // Null for the root.
  std::vector<Item*> children;  // In the order of their arrival.
  ContentPtr content;           // Null for a folder.

  int version = 0;          // Moves with every change.
  int content_version = 0;  // Moves with the content alone.
  Time created;
  Time modified;  // No two changes in a tree have the same time, but for PutKeepingTime.

  // The service refuses to change the item, or to add to the folder.
  bool read_only = false;

  bool is_folder() const { return !content; }
  std::int64_t size() const { return content ? content->size() : 0; }
};

// The tree enforces no rule of a service: the service asks first and refuses in its own words.
// What no service could hold (a child of a file, a unique name twice) throws std::logic_error.
class ItemTree {
 public:
  enum class Names {
    kUniqueIgnoringCase,  // Of the ASCII letters.
    kFree,
  };
  using IdMaker = std::function<std::string(std::uint64_t serial)>;

  ItemTree(ContentStore& contents, IdMaker make_id, Names names = Names::kUniqueIgnoringCase);
  ItemTree(const ItemTree&) = delete;
  ItemTree& operator=(const ItemTree&) = delete;

  // By path, for tests: "a/b.pdf" or "/a/b.pdf", and "" for the root.

  // Creates the file and its folders, or saves a new version as another user would.
  Item& Put(std::string_view path, std::string_view bytes);
  // The same with the bytes of a local file, however large.
  Item& PutCopy(std::string_view path, const std::filesystem::path& source);
  // Saves a new version of the file under the time of the old one, as an application that sets
  // the time itself may. Throws when there is no such file.
  Item& PutKeepingTime(std::string_view path, std::string_view bytes);
  Item& MakeFolder(std::string_view path);
  void Remove(std::string_view path) { Remove(At(path)); }

  Item* Find(std::string_view path);
  // Throws when there is no such item.
  Item& At(std::string_view path);
  // Nothing when there is no such file.
  std::optional<std::string> Read(std::string_view path);
  // Sorted; a folder's name ends in "/".
  std::vector<std::string> List(std::string_view folder = {});
  // Every file's bytes under its path, "a/b.pdf". A path that occurs again gets " (again)" added.
  std::map<std::string, std::string> Snapshot() const;

  // Every item as it stands, its content put on the shelf; and back again, in place of all that
  // the tree holds. Restore throws when `kept` is not what Keep wrote.
  nlohmann::json Keep(Shelf& shelf) const;
  void Restore(const nlohmann::json& kept, Shelf& shelf);

  // How many bytes the drive holds at most. There is no limit at first.
  void SetQuota(std::optional<std::int64_t> bytes) { quota_ = bytes; }

  // By item, for the services, and for names that hold a "/" or occur twice.

  Item& root() { return *root_; }
  Item* ById(const std::string& id);
  // The first child of that name; null when there is none.
  Item* Child(const Item& folder, std::string_view name);
  // "a/b.pdf"
  static std::string PathOf(const Item& item);

  Item& AddFolder(Item& parent, std::string name);
  Item& AddFile(Item& parent, std::string name, ContentPtr content);
  void Replace(Item& file, ContentPtr content);
  void Move(Item& item, Item& parent, std::string name);
  // Records a change of something that the service keeps about the item.
  void Touch(Item& item);
  // With all that it holds.
  void Remove(Item& item);

  std::optional<std::int64_t> quota() const { return quota_; }
  std::int64_t used() const { return used_; }
  bool HasRoomFor(std::int64_t size, const Item* replaced = nullptr) const;

 private:
  using NameKey = std::pair<const Item*, std::string>;

  NameKey KeyOf(const Item& folder, std::string_view name) const;
  Item& Create();
  void RequireVacant(const Item& folder, std::string_view name, const Item* mover = nullptr);
  void Link(Item& item, Item& parent, std::string name);
  void Unlink(Item& item);
  Item& Store(std::string_view path, ContentPtr content);

  ContentStore& contents_;
  IdMaker make_id_;
  Names names_;
  std::unordered_map<std::string, Item> items_;
  std::multimap<NameKey, Item*> by_name_;
  std::uint64_t next_serial_ = 0;
  Time last_change_;
  std::optional<std::int64_t> quota_;
  std::int64_t used_ = 0;
  Item* root_ = nullptr;
};

}  // namespace standin
