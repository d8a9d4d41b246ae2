/*
 * Adds to the item tree what a Microsoft drive knows beyond files: ids, check-outs, comments,
 * fields and tags. These extras sit in records keyed by item id, and an item without a record
 * reads as blank. A check-out stores the version from before it, which other users go on seeing
 * until the file is checked in or the check-out is discarded. Changes to the extras are also
 * reported to the tree, so that the item's version moves and its tags change.
 */
#include "standin/services/microsoft/drive.h"

#include <utility>

#include "standin/services/microsoft/refusal.h"
#include "standin/services/text.h"

namespace standin::microsoft {
namespace {

std::string DriveId(Drive::Kind kind, std::uint64_t number) {
  if (kind == Drive::Kind::kPersonal) return "4F2A9C01" + Hex(number, 8);
  return "b!-RIj2DuyvEyV1T4NlOaMHk8XkS_I8MdFlUCq1BlcjgmhRfAj3-Z8RY2V" + Hex(number, 8);
}

}  // namespace

std::string Guid(std::uint64_t group, std::uint64_t member) {
  return Hex(group, 8) + "-7C1D-4E5A-9B3F-" + Hex(member, 12);
}

Drive::Drive(ContentStore& contents, std::uint64_t number, Info info)
    : number_(number),
      info_(std::move(info)),
      id_(DriveId(info_.kind, number)),
      tree_(contents, [this](std::uint64_t serial) {
        // The tree asks for the root's id while it is being constructed, so the number, info and
        // id must be initialized before it. The root has serial 0 and so ends in "!101" on a
        // personal drive.
        if (info_.kind == Kind::kPersonal) return id_ + "!" + std::to_string(101 + serial);
        return "01BYE5RZ6QN3ZWBT" + Hex(number_, 6) + Hex(serial, 12);
      }) {}

std::string Drive::list_id() const { return http::ToLower(Guid(0x11570000, number_)); }

std::string Drive::WebUrl(std::string_view path) const {
  std::string url = info_.web_url;
  // Names are encoded one by one, which leaves the slashes between them as they are.
  for (const std::string& name : Split(path, '/')) url += "/" + http::Encode(name);
  return url;
}

std::string Drive::CheckedOutBy(std::string_view path) {
  const User* holder = Holder(tree_.At(path));
  return holder ? holder->id : "";
}

std::vector<std::string> Drive::Comments(std::string_view path) {
  return RecordOf(tree_.At(path)).comments;
}

void Drive::RequireValidName(std::string_view name, bool is_folder) const {
  // The last two tests depend on the case: "v1." is refused for a folder but not for a file, and
  // "~a" is refused except on a personal drive.
  const bool is_refused = name.empty() || name == "." || name == ".." ||
                          name.find_first_of("/\\*<>?:|") != std::string_view::npos ||
                          (is_folder && name.ends_with('.')) ||
                          (info_.kind != Kind::kPersonal && name.starts_with('~'));
  Require(!is_refused, Invalid("The name is not allowed."));
}

void Drive::RequireWritable(const Item& item, const User& user) const {
  // This comes first, so a read-only item is refused even to the user who has it checked out.
  Require(!item.read_only, Denied("The item is read-only."));
  const User* holder = Holder(item);
  Require(!holder || holder->id == user.id,
          {423, "resourceLocked", "The file is checked out by another user."});
}

void Drive::CheckOut(Item& file, const User& user) {
  Require(!file.is_folder(), Invalid("A folder cannot be checked out."));
  RequireWritable(file, user);
  // A second check-out by the holder changes nothing; storing a new hold would lose the version
  // from before the first.
  if (Holder(file)) return;
  // Noted before the version is stored, so that the stored content version includes any step that
  // the check-out itself causes.
  NoteMetadataChange(file);
  records_[file.id].hold = Hold{user, SeenBy(file, user)};
}

void Drive::CheckIn(Item& file, std::string comment) {
  Release(file);
  records_[file.id].comments.push_back(std::move(comment));
  NoteMetadataChange(file);
}

void Drive::DiscardCheckOut(Item& file) {
  const Version before = Release(file).before;
  // The old content returns as a new version: if a save took the content version from 3 to 4,
  // discarding makes it 5, not 3 again.
  if (file.content != before.content) tree_.Replace(file, before.content);
  SetFields(file, before.fields);
}

void Drive::SetFields(Item& file, Fields fields) {
  records_[file.id].fields = std::move(fields);
  NoteMetadataChange(file);
}

const User* Drive::Holder(const Item& file) const {
  const auto& hold = RecordOf(file).hold;
  return hold ? &hold->user : nullptr;
}

Drive::Version Drive::SeenBy(const Item& file, const User& user) const {
  const Record& record = RecordOf(file);
  // Only the holder sees the current state during a check-out. Everyone else gets the stored
  // content, content version and fields.
  if (record.hold && record.hold->user.id != user.id) return record.hold->before;
  return {file.content, file.content_version, record.fields};
}

std::string Drive::ETag(const Item& item) const { return Tag(item, "", item.version); }

std::string Drive::CTag(const Item& item, const User& user) const {
  return Tag(item, "c:", SeenBy(item, user).content_version);
}

std::int64_t Drive::StatedSize(const Item& file, const User& user) const {
  // The argument of `value_or` is evaluated even when a size is stated, so the item must be a file
  // with content.
  return RecordOf(file).stated_size.value_or(SeenBy(file, user).content->size());
}

const Drive::Record& Drive::RecordOf(const Item& item) const {
  // One shared blank record lets a lookup return a reference without adding an entry to the map.
  static const Record kBlank;
  const auto found = records_.find(item.id);
  return found == records_.end() ? kBlank : found->second;
}

Drive::Hold Drive::Release(const Item& file) {
  Require(Holder(file) != nullptr, Invalid("The file is not checked out."));
  // Returns the hold by value and clears it in the same step, so the caller can still use the
  // earlier version.
  return *std::exchange(records_[file.id].hold, std::nullopt);
}

void Drive::NoteMetadataChange(Item& item) {
  if (content_tag_is_restless_ && !item.is_folder()) {
    // Replacing the content with itself raises both versions and leaves the byte count unchanged.
    // Folders take the other branch because Replace throws for them.
    tree_.Replace(item, item.content);
  } else {
    tree_.Touch(item);
  }
}

std::string Drive::Tag(const Item& item, const std::string& prefix, int version) const {
  const std::string count = std::to_string(version);
  if (info_.kind == Kind::kPersonal) return "a" + http::Base64Url(prefix + item.id + "." + count);
  // Version 3 with the prefix "c:" gives "c:{...},3", and the double quotes are part of the tag.
  return "\"" + prefix + "{" + Guid(number_, item.serial) + "}," + count + "\"";
}

}  // namespace standin::microsoft
