#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "filesystem/cache/cache_index.h"
#include "host/file.h"
#include "host/path.h"

namespace cirrolink {

enum class StoreResult { kNotStored = 0, kStored = 1, kTooLarge = 2 };

struct PurgeOptions {
  bool respectFTPDF = false;      // Spares the copies whose version is kUnversioned.
  std::int64_t expiresInHrs = 0;  // Spares the copies that are younger than this.
};

// The cache of one account on the disk:
//
//   ROOT/CONNECTOR KEY/ACCOUNT ID/Cache.json           the index, read on first use
//   ROOT/CONNECTOR KEY/ACCOUNT ID/Cache.old.json       the index, only while a new one replaces it
//   ROOT/CONNECTOR KEY/ACCOUNT ID/Cache.damaged.json   the last index found damaged for good, set
//                                                      aside for a new, empty one; nothing reads it
//   ROOT/CONNECTOR KEY/ACCOUNT ID/Files/               the copies, under generated names
//
// An entry promises nothing about its file, which may have been purged or damaged since. Any
// operation may raise.
class CacheStore {
 public:
  // Creates nothing on the disk. Raises unless the key and the id are plain names.
  CacheStore(host::PathView root, std::string_view connector_key, std::string_view account_id,
             std::int64_t quota);

  // What is changed through this reaches the disk with the next copy that is stored.
  CacheIndex& index();

  // Makes `source` the item's copy, evicting others as the quota demands. When that fails, a former
  // copy of the same revision goes too: it would pass for `source`. `origin` is the entry's.
  StoreResult StoreFile(const std::string& uri, const std::string& revision, host::FileView source,
                        const std::string& version, std::string_view origin = {});

  // In memory only, for the item's entry, if any.
  void SetRevision(std::string_view uri, std::string revision);

  // The version at which the item's last open document closed, as long as the cache has been asked
  // to hold no other version of it since: a copy that the host hands in is of that version.
  void NoteClosedAt(std::string_view uri, std::string version);
  std::optional<std::string> VersionClosedAt(std::string_view uri) const;

  // Whether `destination` now holds the whole of the item's copy, and stands at its start.
  bool CopyCachedFile(std::string_view uri, host::FileView destination);

  // Deletes the copies that `options` does not spare. Their entries stay.
  void Purge(const PurgeOptions& options);

  // Leaves nothing of the store on the disk.
  void DeleteStoreFiles();

 private:
  bool CopyFileIntoStore(host::FileView source, CacheEntry entry);
  void Discard(std::string_view uri);
  void ForgetClose(std::string_view uri);
  // What a file of the index holds. kGone: it was not there when it was opened.
  struct IndexText {
    enum State { kRead, kGone, kUnreadable } state = kRead;
    std::string bytes;
  };

  // Sets `index_`, unless a file of the index went between the look and the read.
  void Load();
  void TakeAsRead(CacheIndex read, std::string_view index_name);
  // For this run only: the files of the index stay as they are.
  void LeaveAlone(CacheIndex read);
  IndexText ReadIndexText(host::PathView file) const;
  bool SetAside(host::PathView index) const;
  bool Save();
  bool ReplaceIndex(host::TempFile& file) const;
  host::Path IndexPath() const;
  host::Path FormerIndexPath() const;
  void RemoveStrays(std::string_view index_name) const;
  void RemoveFiles(const CacheIndex::FileNames& names) const;

  std::int64_t quota_;
  host::Path connector_folder_;
  host::Path account_folder_;
  host::Path files_folder_;
  host::Path index_file_;
  host::Path former_index_file_;
  std::optional<CacheIndex> index_;
  // An index file is there but could not be read, or could not be set aside: this run writes no
  // index, and sweeps nothing.
  bool index_read_only_ = false;
  std::map<std::string, std::string, std::less<>> closed_at_;  // By URI.
};

}  // namespace cirrolink
