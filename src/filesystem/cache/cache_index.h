// What one account has in its cache, and the text of that: "Cache.json". Nothing here touches the
// host or the disk.

#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cirrolink {

// The "tarvelloVersion" of a copy that suits every host.
inline constexpr char kUnversioned[] = "0";
// The "origin" of a copy that the host put in the cache. The module's own copies have none.
inline constexpr char kFromHost[] = "host";

// One cached item. The members are named as in the index file, and hold what it holds.
struct CacheEntry {
  std::string fileNameOnDisc;
  std::string Uri;
  std::string Size;  // In bytes.
  std::string Rev;   // The item's version tag when it was cached.
  std::string tarvelloVersion = kUnversioned;
  std::string timeStamp = "425839";  // When it was cached, in hours since 1970.
  // Who made the copy: kFromHost, or empty for the module. Written only when it is not empty, so
  // that an index of the module's own copies reads as it always has.
  std::string origin;

  // The two numbers, cut to the range from 0 to 2^31 - 1 so that no sum of them overflows.
  std::int64_t size() const;
  std::int64_t hour() const;

  bool operator==(const CacheEntry&) const = default;
};

// The entries, one to a URI, in the order of their last use. Finding, adding or removing one takes
// constant time.
class CacheIndex {
 public:
  CacheIndex() = default;
  CacheIndex(CacheIndex&&) = default;
  CacheIndex& operator=(CacheIndex&&) = default;

  // Takes any text. Nothing unless it is a whole array: an index that breaks off has lost the
  // entries after the break, and the copies that they name would pass for nobody's. Of a whole one,
  // what is damaged is left out, and so is an entry whose file name is not a plain one or whose URI
  // came before.
  static std::optional<CacheIndex> Parse(std::string_view text);
  std::string Serialize() const;

  // The most recently used first.
  const std::list<CacheEntry>& entries() const { return entries_; }
  std::int64_t total_size() const { return total_size_; }

  // Null when the URI has no entry. Touch also makes it the most recently used.
  const CacheEntry* Find(std::string_view uri) const;
  const CacheEntry* Touch(std::string_view uri);
  const CacheEntry* SetRevision(std::string_view uri, std::string revision);

  // Each of these appends the file names of the entries that it takes out to `discarded`.
  using FileNames = std::vector<std::string>;

  // As the most recently used, in place of the URI's former entry.
  void Add(CacheEntry entry, FileNames& discarded);
  void Remove(std::string_view uri, FileNames& discarded);
  // Takes out the least recently used until the rest fit.
  void Evict(std::int64_t quota, FileNames& discarded);

 private:
  using Position = std::list<CacheEntry>::iterator;

  void Insert(Position before, CacheEntry entry);

  std::list<CacheEntry> entries_;
  std::unordered_map<std::string_view, Position> by_uri_;  // Its keys point into the entries.
  std::int64_t total_size_ = 0;
};

}  // namespace cirrolink
