#include "filesystem/cache/cache_index.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/json/json_escape.h"
#include "core/json/json_value.h"
#include "core/text/strings.h"
#include "filesystem/plain_name.h"

namespace cirrolink {
namespace {

// In the order in which they are written. A member that may be left out is written only when it
// is not empty; a reader that does not know it passes over it.
constexpr struct {
  std::string_view name;
  std::string CacheEntry::*value;
  bool may_be_left_out = false;
} kMembers[] = {
    {"Rev", &CacheEntry::Rev},
    {"Size", &CacheEntry::Size},
    {"Uri", &CacheEntry::Uri},
    {"fileNameOnDisc", &CacheEntry::fileNameOnDisc},
    {"origin", &CacheEntry::origin, true},
    {"tarvelloVersion", &CacheEntry::tarvelloVersion},
    {"timeStamp", &CacheEntry::timeStamp},
};

std::int64_t BoundedNumber(std::string_view text) {
  return std::clamp<std::int64_t>(ParseLeadingInteger(text), 0,
                                  std::numeric_limits<std::int32_t>::max());
}

// Takes the texts over from the element. A member that is no text leaves its default alone.
CacheEntry ReadEntry(JSONValue& element) {
  CacheEntry entry;
  auto* const found = element.As<JSONValue::Object>();
  if (!found) return entry;
  for (JsonMember& each : *found) {
    for (const auto& member : kMembers) {
      auto* const text = each.value.As<std::string>();
      if (text && each.name == member.name) entry.*member.value = std::move(*text);
    }
  }
  return entry;
}

std::string EscapeCacheJson(std::string_view text) {
  return ReplaceAll(EscapeJsonStringBasic(text), "/", "\\/");
}

void SerializeCacheObject(const CacheEntry& entry, std::string& text) {
  char separator = '{';
  for (const auto& member : kMembers) {
    if (member.may_be_left_out && (entry.*member.value).empty()) continue;
    text += std::exchange(separator, ',');
    text.append("\"").append(member.name).append("\":\"");
    text.append(EscapeCacheJson(entry.*member.value)).append("\"");
  }
  text += '}';
}

}  // namespace

std::int64_t CacheEntry::size() const { return BoundedNumber(Size); }

std::int64_t CacheEntry::hour() const { return BoundedNumber(timeStamp); }

// Entry by entry: a large index never has its whole document tree in memory beside its entries.
// The table of URIs is filled once every entry is read, at its full size: filled while the text is
// read, its nodes lie among the entries, its lookups vie with the reading for the processor's
// caches, and each entry of a large index costs more than one of a small index.
std::optional<CacheIndex> CacheIndex::Parse(std::string_view text) {
  CacheIndex index;
  std::list<CacheEntry>& entries = index.entries_;
  const bool whole = ForEachJsonElement(text, [&](JSONValue&& element) {
    CacheEntry entry = ReadEntry(element);
    if (IsPlainName(entry.fileNameOnDisc)) entries.push_back(std::move(entry));
  });
  if (!whole) return std::nullopt;

  index.by_uri_.reserve(entries.size());
  for (auto entry = entries.begin(); entry != entries.end();) {
    if (index.by_uri_.emplace(entry->Uri, entry).second) {
      index.total_size_ += entry->size();
      ++entry;
    } else {
      entry = entries.erase(entry);
    }
  }
  return index;
}

std::string CacheIndex::Serialize() const {
  std::string text = "[";
  for (const CacheEntry& entry : entries_) {
    if (&entry != &entries_.front()) text += ',';
    SerializeCacheObject(entry, text);
  }
  text += ']';
  return text;
}

const CacheEntry* CacheIndex::Find(std::string_view uri) const {
  const auto found = by_uri_.find(uri);
  return found == by_uri_.end() ? nullptr : &*found->second;
}

const CacheEntry* CacheIndex::Touch(std::string_view uri) {
  const auto found = by_uri_.find(uri);
  if (found == by_uri_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return &entries_.front();
}

const CacheEntry* CacheIndex::SetRevision(std::string_view uri, std::string revision) {
  const auto found = by_uri_.find(uri);
  if (found == by_uri_.end()) return nullptr;
  found->second->Rev = std::move(revision);
  return &*found->second;
}

void CacheIndex::Add(CacheEntry entry, FileNames& discarded) {
  Remove(entry.Uri, discarded);
  Insert(entries_.begin(), std::move(entry));
}

void CacheIndex::Remove(std::string_view uri, FileNames& discarded) {
  const auto found = by_uri_.find(uri);
  if (found == by_uri_.end()) return;

  const Position entry = found->second;
  discarded.push_back(entry->fileNameOnDisc);
  total_size_ -= entry->size();
  by_uri_.erase(found);
  entries_.erase(entry);
}

void CacheIndex::Evict(std::int64_t quota, FileNames& discarded) {
  while (total_size_ > quota && !entries_.empty()) Remove(entries_.back().Uri, discarded);
}

// The entry joins the list last, so that running out of memory leaves the index as it was.
void CacheIndex::Insert(Position before, CacheEntry entry) {
  std::list<CacheEntry> node;
  const CacheEntry& added = node.emplace_back(std::move(entry));
  if (!by_uri_.emplace(added.Uri, node.begin()).second) return;
  total_size_ += added.size();
  entries_.splice(before, node);
}

}  // namespace cirrolink
