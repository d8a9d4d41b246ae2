/*
 * Keeps a drive's files and folders in memory: one map owns the items by id, and raw pointers tie
 * parents to children. Calls by path walk a name index down from the root, then hand over to the
 * calls that work on items. Linking and unlinking keep the child lists and that index in step, so
 * a name or parent must change through them alone. Creating, replacing and moving stamp the item
 * with a new version and time, and a running byte count follows content as it comes and goes.
 */
#include "standin/services/item_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "standin/services/text.h"

namespace standin {
namespace {

void AddFilesTo(std::map<std::string, std::string>& files, const Item& folder) {
  for (const Item* child : folder.children) {
    if (child->is_folder()) {
      AddFilesTo(files, *child);
      continue;
    }
    // Names may repeat where they are free, so paths can too: a third "a.txt" in one folder ends
    // up as "a.txt (again) (again)".
    std::string path = ItemTree::PathOf(*child);
    while (files.contains(path)) path += " (again)";
    files[path] = child->content->Read();
  }
}

// Parents before their children, and children in the order of their arrival.
void KeepEach(const Item& item, Shelf& shelf, nlohmann::json& items) {
  // A null parent marks the root and a null content marks a folder; Restore relies on both. Times
  // are kept as plain counts of milliseconds.
  items.push_back(
      {{"id", item.id},
       {"serial", item.serial},
       {"name", item.name},
       {"parent", item.parent ? nlohmann::json(item.parent->id) : nlohmann::json()},
       {"content", item.content ? nlohmann::json(shelf.Put(item.content)) : nlohmann::json()},
       {"version", item.version},
       {"content_version", item.content_version},
       {"created", item.created.time_since_epoch().count()},
       {"modified", item.modified.time_since_epoch().count()},
       {"read_only", item.read_only}});
  for (const Item* child : item.children) KeepEach(*child, shelf, items);
}

Time TimeOf(const nlohmann::json& milliseconds) {
  return Time(Time::duration(milliseconds.get<Time::rep>()));
}

}  // namespace

// The root takes serial 0 and is never linked, so it has no name, no parent and no entry in the
// name index.
ItemTree::ItemTree(ContentStore& contents, IdMaker make_id, Names names)
    : contents_(contents), make_id_(std::move(make_id)), names_(names) {
  root_ = &Create();
}

Item& ItemTree::Put(std::string_view path, std::string_view bytes) {
  return Store(path, contents_.Create(bytes));
}

Item& ItemTree::PutCopy(std::string_view path, const std::filesystem::path& source) {
  const auto content = contents_.Create();
  content->CopyFrom(source);
  return Store(path, content);
}

Item& ItemTree::PutKeepingTime(std::string_view path, std::string_view bytes) {
  Item& file = At(path);
  // Replace stamps a new time, so the old one is put back afterwards. The tree's last change still
  // moves on, and later changes get later times.
  const Time modified = file.modified;
  Replace(file, contents_.Create(bytes));
  file.modified = modified;
  return file;
}

Item& ItemTree::MakeFolder(std::string_view path) {
  Item* folder = root_;
  for (const std::string& name : Split(path, '/')) {
    Item* child = Child(*folder, name);
    // A file that holds the name is not entered. With unique names AddFolder then throws; with
    // free names a folder is added beside the file.
    folder = child && child->is_folder() ? child : &AddFolder(*folder, name);
  }
  return *folder;
}

Item* ItemTree::Find(std::string_view path) {
  Item* item = root_;
  for (const std::string& name : Split(path, '/')) {
    // Once a name is missing, the item stays null through the remaining names, so the result is
    // null too.
    if (item) item = Child(*item, name);
  }
  return item;
}

Item& ItemTree::At(std::string_view path) {
  Item* item = Find(path);
  if (!item) throw std::logic_error("the tree has no item " + std::string(path));
  return *item;
}

std::optional<std::string> ItemTree::Read(std::string_view path) {
  const Item* item = Find(path);
  if (!item || item->is_folder()) return std::nullopt;
  return item->content->Read();
}

std::vector<std::string> ItemTree::List(std::string_view folder) {
  std::vector<std::string> names;
  for (const Item* child : At(folder).children) {
    names.push_back(child->name + (child->is_folder() ? "/" : ""));
  }
  std::ranges::sort(names);
  return names;
}

std::map<std::string, std::string> ItemTree::Snapshot() const {
  std::map<std::string, std::string> files;
  AddFilesTo(files, *root_);
  return files;
}

nlohmann::json ItemTree::Keep(Shelf& shelf) const {
  nlohmann::json items = nlohmann::json::array();
  KeepEach(*root_, shelf, items);
  return {{"next_serial", next_serial_},
          {"last_change", last_change_.time_since_epoch().count()},
          {"items", std::move(items)}};
}

// Every pointer to an item of the old tree is invalid after this. Items are linked without Touch,
// so versions and times come back exactly as kept. The quota is not part of what is kept and stays
// as it was.
void ItemTree::Restore(const nlohmann::json& kept, Shelf& shelf) {
  items_.clear();
  by_name_.clear();
  used_ = 0;
  root_ = nullptr;
  for (const nlohmann::json& each : kept.at("items")) {
    const std::string id = each.at("id");
    Item& item = items_[id] = {.id = id,
                               .serial = each.at("serial"),
                               .version = each.at("version"),
                               .content_version = each.at("content_version"),
                               .created = TimeOf(each.at("created")),
                               .modified = TimeOf(each.at("modified")),
                               .read_only = each.at("read_only")};
    if (!each.at("content").is_null()) item.content = shelf.Take(each.at("content"));
    used_ += item.size();
    if (each.at("parent").is_null()) {
      if (root_) throw std::runtime_error("the kept tree has two roots");
      root_ = &item;
      continue;
    }
    // The parent is looked up among the items read so far, which works because Keep writes parents
    // first. A child listed ahead of its parent is refused.
    Item* parent = ById(each.at("parent"));
    if (!parent || !root_) throw std::runtime_error("the kept item " + id + " has no parent");
    RequireVacant(*parent, each.at("name").get<std::string>());
    Link(item, *parent, each.at("name"));
  }
  if (!root_) throw std::runtime_error("the kept tree has no root");
  next_serial_ = kept.at("next_serial");
  last_change_ = TimeOf(kept.at("last_change"));
}

Item* ItemTree::ById(const std::string& id) {
  const auto found = items_.find(id);
  return found == items_.end() ? nullptr : &found->second;
}

Item* ItemTree::Child(const Item& folder, std::string_view name) {
  // Entries with equal keys stay in the order they were added, so with free names the item linked
  // first wins.
  const auto [first, last] = by_name_.equal_range(KeyOf(folder, name));
  return first == last ? nullptr : first->second;
}

std::string ItemTree::PathOf(const Item& item) {
  if (!item.parent) return {};
  // The root adds neither a name nor a slash: for "b.pdf" in "a", the folder gives "a" and the
  // file "a/b.pdf".
  return item.parent->parent ? PathOf(*item.parent) + "/" + item.name : item.name;
}

Item& ItemTree::AddFolder(Item& parent, std::string name) {
  // Checked before the item is created, so a refused name uses up no serial and leaves no unlinked
  // item behind.
  RequireVacant(parent, name);
  Item& folder = Create();
  Link(folder, parent, std::move(name));
  return folder;
}

Item& ItemTree::AddFile(Item& parent, std::string name, ContentPtr content) {
  // A folder is just an item without content, so the new item becomes a file as soon as its
  // content is set.
  Item& file = AddFolder(parent, std::move(name));
  file.content = std::move(content);
  used_ += file.size();
  return file;
}

void ItemTree::Replace(Item& file, ContentPtr content) {
  if (file.is_folder()) throw std::logic_error(file.name + " is a folder");
  // Must come before the content is swapped, since the size subtracted is that of the old content.
  // Going from 30 bytes to 50 adds 20.
  used_ += content->size() - file.size();
  file.content = std::move(content);
  ++file.content_version;
  Touch(file);
}

void ItemTree::Move(Item& item, Item& parent, std::string name) {
  // The item itself may hold the name already, as when "a.txt" becomes "A.txt". Checking before
  // Unlink leaves the item in place if the name is refused.
  RequireVacant(parent, name, &item);
  Unlink(item);
  Link(item, parent, std::move(name));
  Touch(item);
}

void ItemTree::Touch(Item& item) {
  const auto now = std::chrono::floor<Time::duration>(std::chrono::system_clock::now());
  // Times strictly increase even when the clock stands still or goes back: two changes within
  // millisecond 500 get 500 and 501.
  last_change_ = std::max(now, last_change_ + Time::duration(1));
  item.modified = last_change_;
  ++item.version;
}

// Children go first, each taking itself off the list that the loop tests. The item is destroyed at
// the end, so references to it or to anything below it must not be used afterwards.
void ItemTree::Remove(Item& item) {
  Unlink(item);
  while (!item.children.empty()) Remove(*item.children.back());
  used_ -= item.size();
  items_.erase(items_.find(item.id));
}

bool ItemTree::HasRoomFor(std::int64_t size, const Item* replaced) const {
  // The bytes of a replaced file count as free: with a quota of 100, 90 used and a file of 30 to
  // replace, up to 40 fit.
  return !quota_ || size <= *quota_ - used_ + (replaced ? replaced->size() : 0);
}

ItemTree::NameKey ItemTree::KeyOf(const Item& folder, std::string_view name) const {
  // The folder's address is part of the key, so equal names in different folders do not meet. Only
  // the key is lowercased; the item keeps its name as given.
  return {&folder, names_ == Names::kFree ? std::string(name) : http::ToLower(name)};
}

Item& ItemTree::Create() {
  const std::uint64_t serial = next_serial_++;
  const std::string id = make_id_(serial);
  // Touch raises the version from 0 to 1, so a new item starts with both versions at 1. Pointers
  // to items stay valid as the map grows, which the links between them depend on.
  Item& item = items_[id] = {.id = id, .serial = serial, .content_version = 1};
  Touch(item);
  item.created = item.modified;
  return item;
}

void ItemTree::RequireVacant(const Item& folder, std::string_view name, const Item* mover) {
  if (!folder.is_folder()) throw std::logic_error(folder.name + " is no folder");
  const Item* holder = Child(folder, name);
  if (holder && holder != mover && names_ != Names::kFree) {
    throw std::logic_error("the name " + std::string(name) + " is taken");
  }
}

void ItemTree::Link(Item& item, Item& parent, std::string name) {
  item.name = std::move(name);
  item.parent = &parent;
  parent.children.push_back(&item);
  by_name_.emplace(KeyOf(parent, item.name), &item);
}

void ItemTree::Unlink(Item& item) {
  if (!item.parent) throw std::logic_error("the root stays where it is");
  // The key is built from the current parent and name, so this has to run before Link overwrites
  // them.
  const auto [first, last] = by_name_.equal_range(KeyOf(*item.parent, item.name));
  by_name_.erase(std::find_if(first, last, [&](const auto& each) { return each.second == &item; }));
  // From the back, where emptying a large folder finds each child at once.
  auto& siblings = item.parent->children;
  // The base of a reverse iterator lies one past its element, hence the step back: for the last
  // child it is the end of the list.
  siblings.erase(std::find(siblings.rbegin(), siblings.rend(), &item).base() - 1);
}

Item& ItemTree::Store(std::string_view path, ContentPtr content) {
  // A folder at this path is found as well, and Replace then throws.
  if (Item* file = Find(path)) {
    Replace(*file, std::move(content));
    return *file;
  }
  const std::size_t name_start = path.rfind('/') + 1;  // 0 without a slash.
  return AddFile(MakeFolder(path.substr(0, name_start)), std::string(path.substr(name_start)),
                 std::move(content));
}

}  // namespace standin
