#include "filesystem/cache/cache_store.h"

#include <array>
#include <set>
#include <utility>

#include "core/text/dates.h"
#include "filesystem/plain_name.h"
#include "host/protected.h"
#include "host/tables.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

constexpr char kIndexName[] = "Cache.json";
// Where the index steps aside for a host that moves a file only where none is.
constexpr char kFormerIndexName[] = "Cache.old.json";
// Where an index that is damaged for good lies, out of the way of the new one. Nothing reads it.
constexpr char kDamagedIndexName[] = "Cache.damaged.json";
// Longer than any copy into the store and the index's rewrite after it take. Another process on the
// same profile may be writing a younger file that its index does not name yet. A file dated that
// far ahead was dated by a clock that was wrong, or is wrong now, and is none the younger for it.
constexpr std::int64_t kLeftoverAgeSeconds = 3600;
// How often a run looks for the index while another process moves it away between look and read.
constexpr int kMostLooks = 3;

std::int64_t CurrentHour() { return GetCurrentTime() / 3600; }

// Every path of the cache is made here, so none leads out of it.
host::Path PlainChildOf(host::PathView folder, std::string_view name) {
  return IsPlainName(name) ? host::ChildOf(folder, name) : host::Path();
}

void CopyHostFileContents(host::FileView source, host::FileView destination) {
  destination.Clear();
  host::ForEachBlock(source, [&](std::string_view block) { destination.Write(block); });
  destination.Seek(0);
}

}  // namespace

CacheStore::CacheStore(host::PathView root, std::string_view connector_key,
                       std::string_view account_id, std::int64_t quota)
    : quota_(quota),
      connector_folder_(PlainChildOf(root, connector_key)),
      account_folder_(PlainChildOf(connector_folder_, account_id)),
      files_folder_(PlainChildOf(account_folder_, "Files")),
      index_file_(IndexPath()),
      former_index_file_(FormerIndexPath()) {
  if (!files_folder_ || !index_file_ || !former_index_file_) {
    host::RaiseHostError(velmora::kErrorGeneral);
  }
}

CacheIndex& CacheStore::index() {
  for (int look = 0; look < kMostLooks && !index_; ++look) Load();
  // Another process keeps replacing the index: this run reads none, and keeps its hands off it.
  if (!index_) LeaveAlone(CacheIndex());
  return *index_;
}

// Another process on the profile may replace the index at any moment, in steps where the host
// moves a file only where none is (see ReplaceIndex): a file that goes between the look and the
// read leaves no index, and the next look finds where it went.
void CacheStore::Load() {
  const bool current = index_file_.Exists();
  // Where the last run ended, or failed, with the old index aside, that one is the index.
  if (!current && !former_index_file_.Exists()) {
    // Unless the new index moved in, and the old one went, between the two looks.
    if (!index_file_.Exists()) TakeAsRead(CacheIndex(), kIndexName);
    return;
  }
  const host::Path& file = current ? index_file_ : former_index_file_;
  const IndexText text = ReadIndexText(file);
  if (text.state == IndexText::kGone) return;
  if (text.state == IndexText::kUnreadable) return LeaveAlone(CacheIndex());
  if (std::optional<CacheIndex> read = CacheIndex::Parse(text.bytes)) {
    return TakeAsRead(std::move(*read), current ? kIndexName : kFormerIndexName);
  }

  // Set aside, an index that is no whole one makes way; its copies stay until a run of the index
  // that takes its place sweeps them. Cut off where a replacement never ended, it may have the
  // old index beside it, whole: that one takes its place.
  std::optional<CacheIndex> former;
  if (current && former_index_file_.Exists()) {
    const IndexText old = ReadIndexText(former_index_file_);
    if (old.state == IndexText::kGone) return;
    if (old.state == IndexText::kRead) former = CacheIndex::Parse(old.bytes);
  }
  CacheIndex read = former ? std::move(*former) : CacheIndex();
  if (!SetAside(file)) return LeaveAlone(std::move(read));
  index_ = std::move(read);
}

// What the folders hold beside the index as it was read is swept.
void CacheStore::TakeAsRead(CacheIndex read, std::string_view index_name) {
  index_ = std::move(read);
  RemoveStrays(index_name);
}

void CacheStore::LeaveAlone(CacheIndex read) {
  index_ = std::move(read);
  index_read_only_ = true;
}

StoreResult CacheStore::StoreFile(const std::string& uri, const std::string& revision,
                                  host::FileView source, const std::string& version,
                                  std::string_view origin) {
  // Whether or not it is kept, another version may have reached the host by way of this one.
  if (VersionClosedAt(uri) != revision) ForgetClose(uri);
  const StoreResult result = host::Protected(StoreResult::kNotStored, [&] {
    const std::int64_t size = source.Size();
    if (size > quota_) return StoreResult::kTooLarge;

    CacheEntry entry = {.fileNameOnDisc = host::NewUniqueName(),
                        .Uri = uri,
                        .Size = std::to_string(size),
                        .Rev = revision,
                        .tarvelloVersion = version,
                        .timeStamp = std::to_string(CurrentHour()),
                        .origin = std::string(origin)};
    return CopyFileIntoStore(source, std::move(entry)) ? StoreResult::kStored
                                                       : StoreResult::kNotStored;
  });
  if (result != StoreResult::kStored) {
    const CacheEntry* former = index().Find(uri);
    if (former && former->Rev == revision) Discard(uri);
  }
  return result;
}

bool CacheStore::CopyFileIntoStore(host::FileView source, CacheEntry entry) {
  const host::Path copy = PlainChildOf(files_folder_, entry.fileNameOnDisc);
  if (!files_folder_.CreateFolder() || host::Attempt([&] { source.CopyTo(copy); })) {
    copy.RemoveFile();
    return false;
  }

  const std::string uri = entry.Uri;
  CacheIndex::FileNames discarded;
  index().Add(std::move(entry), discarded);
  index().Evict(quota_, discarded);
  const bool saved = Save();
  if (!saved) index().Remove(uri, discarded);
  RemoveFiles(discarded);
  return saved;
}

// Either the file's removal or the new index is enough to keep the copy from being used again.
void CacheStore::Discard(std::string_view uri) {
  CacheIndex::FileNames discarded;
  index().Remove(uri, discarded);
  RemoveFiles(discarded);
  Save();
}

void CacheStore::SetRevision(std::string_view uri, std::string revision) {
  ForgetClose(uri);
  index().SetRevision(uri, std::move(revision));
}

void CacheStore::NoteClosedAt(std::string_view uri, std::string version) {
  ForgetClose(uri);
  if (!version.empty()) closed_at_.emplace(uri, std::move(version));
}

std::optional<std::string> CacheStore::VersionClosedAt(std::string_view uri) const {
  const auto closed = closed_at_.find(uri);
  if (closed == closed_at_.end()) return std::nullopt;
  return closed->second;
}

void CacheStore::ForgetClose(std::string_view uri) {
  if (const auto closed = closed_at_.find(uri); closed != closed_at_.end())
    closed_at_.erase(closed);
}

bool CacheStore::CopyCachedFile(std::string_view uri, host::FileView destination) {
  const CacheEntry* entry = index().Touch(uri);
  if (!entry) return false;

  const host::File copy =
      host::OpenFile(PlainChildOf(files_folder_, entry->fileNameOnDisc), velmora::kOpenRead);
  if (!copy || std::to_string(copy.Size()) != entry->Size) return false;
  CopyHostFileContents(copy, destination);
  return true;
}

void CacheStore::Purge(const PurgeOptions& options) {
  const std::int64_t now = CurrentHour();
  CacheIndex::FileNames expired;
  for (const CacheEntry& entry : index().entries()) {
    if (options.respectFTPDF && entry.tarvelloVersion == kUnversioned) continue;
    if (options.expiresInHrs == 0 || entry.timeStamp.empty() ||
        now - entry.hour() >= options.expiresInHrs) {
      expired.push_back(entry.fileNameOnDisc);
    }
  }
  RemoveFiles(expired);
}

void CacheStore::DeleteStoreFiles() {
  index_.emplace();
  closed_at_.clear();
  index_read_only_ = false;
  for (const host::Path& file : host::FilesIn(account_folder_)) file.RemoveFile();
  for (const host::Path& file : host::FilesIn(files_folder_)) file.RemoveFile();
  files_folder_.RemoveFolder();
  account_folder_.RemoveFolder();
  connector_folder_.RemoveFolder();  // The host refuses while another account is in it.
}

CacheStore::IndexText CacheStore::ReadIndexText(host::PathView path) const {
  IndexText text;
  const velmora::ErrorCode error = host::Attempt([&] {
    const host::File file = host::OpenFile(
        {host::VelmSupport().GetAlternateFileSystem(), path.get()}, velmora::kOpenRead);
    if (!file) {
      if (path.Exists()) host::RaiseHostError(velmora::kFileErrorIo);
      text.state = IndexText::kGone;
      return;
    }
    std::array<char, 4096> block;
    while (const std::size_t count = file.Read(block)) text.bytes.append(block.data(), count);
  });
  if (error) text.state = IndexText::kUnreadable;
  return text;
}

// In place of any index that was set aside before.
bool CacheStore::SetAside(host::PathView index) const {
  bool moved = false;
  host::Attempt([&] {
    host::Path aside = PlainChildOf(account_folder_, kDamagedIndexName);
    aside.RemoveFile();
    moved = host::MoveFile(index, std::move(aside));
  });
  return moved;
}

// The new index takes the place of the old one whole, so that an end of the process or a full disk
// midway leaves the old one as it was. An index that this run could not read is never written
// over: it names copies that this run knows nothing of.
bool CacheStore::Save() {
  if (index_read_only_) return false;
  return !host::Attempt([&] {
    host::TempFile file = host::TempFile::CreateBeside(index_file_);
    if (!file) host::RaiseHostError(velmora::kFileErrorWrite);
    file.Write(index().Serialize());
    file.Flush();
    if (!file.MoveTo(IndexPath()) && !ReplaceIndex(file)) {
      host::RaiseHostError(velmora::kFileErrorWrite);
    }
    const host::Path saved = file.Keep();
  });
}

// A host may move a file only where none is. The old index steps aside for the new one, and comes
// back when the new one cannot take its place: every failure leaves one of them, and one that is
// left aside is read as the index. A failure that took the new index away leaves the index in
// place, which may be the one that another process has just written.
bool CacheStore::ReplaceIndex(host::TempFile& file) const {
  if (!file.path().Exists() || !index_file_.Exists()) return false;
  former_index_file_.RemoveFile();  // The index is younger.
  if (!host::MoveFile(index_file_, FormerIndexPath())) return false;
  if (!file.MoveTo(IndexPath())) {
    host::MoveFile(former_index_file_, IndexPath());
    return false;
  }
  former_index_file_.RemoveFile();
  return true;
}

host::Path CacheStore::IndexPath() const { return PlainChildOf(account_folder_, kIndexName); }

host::Path CacheStore::FormerIndexPath() const {
  return PlainChildOf(account_folder_, kFormerIndexName);
}

// What a process that ended midway left behind: copies that the index no longer names, and the
// start of an index that never took the old one's place. Only the index, one that was set aside
// and "Files" belong here.
// A file that is not old enough may be another running process's, on its way into its index.
void CacheStore::RemoveStrays(std::string_view index_name) const {
  const std::int64_t now = platform::Now();
  const auto is_leftover = [&](const host::Path& file) {
    const std::optional<std::int64_t> modified = file.ModifiedAt();
    return modified &&
           (now - *modified >= kLeftoverAgeSeconds || *modified - now > kLeftoverAgeSeconds);
  };
  std::set<std::string_view> named;
  for (const CacheEntry& entry : index_->entries()) named.insert(entry.fileNameOnDisc);
  for (const host::Path& file : host::FilesIn(files_folder_)) {
    const std::optional<std::string> name = file.Name();
    if (name && !named.contains(*name) && is_leftover(file)) file.RemoveFile();
  }
  for (const host::Path& file : host::FilesIn(account_folder_)) {
    const std::optional<std::string> name = file.Name();
    if (name && *name != index_name && *name != kDamagedIndexName && is_leftover(file)) {
      file.RemoveFile();
    }
  }
}

void CacheStore::RemoveFiles(const CacheIndex::FileNames& names) const {
  for (const std::string& name : names) PlainChildOf(files_folder_, name).RemoveFile();
}

}  // namespace cirrolink
