/*
 * Opens, reopens and closes documents. OpenFile builds a record on the stack, fills its working
 * copy either with nothing or with the item's content, and only then moves it into a handle and
 * enters it in the set of open records. CloseFile takes these steps back in reverse. The set is
 * what tells which versions of an item are open, and so which close is the item's last.
 */
#include "filesystem/open_file.h"

#include <set>
#include <utility>

#include "filesystem/cache/cache_manager.h"
#include "filesystem/document_steps.h"
#include "filesystem/file_errors.h"
#include "filesystem/path_metadata.h"
#include "filesystem/transfer/download.h"
#include "host/application.h"
#include "host/tables.h"

namespace cirrolink {

using velmora::ErrorCode;
using velmora::FileSysFile;
using velmora::kFileErrorGeneral;
using velmora::kNoError;
using velmora::OpenMode;

namespace {

// Those that the host has open. Every call is made on the host's thread.
std::set<const OpenFileRecord*>& OpenRecords() {
  // Holds addresses of records inside their handles. A record may be entered only once it has been
  // moved there, and must be taken out before its handle is disposed of.
  static std::set<const OpenFileRecord*> records;
  return records;
}

// A copy that the host hands in for the cache once it has closed every document of the item comes
// from the one that it closed last.
void NoteLastClose(const OpenFileRecord& closing) {
  const TPPathData& path = *closing.path;
  // The closing record has already left the set, so an empty list means that no other document of
  // the item is open.
  if (VersionsOfOpenDocuments(path.connectorKey, path.accountId, closing.uri).empty()) {
    GetCacheManager().NoteClosedAt({path.connectorKey, path.accountId, closing.uri.ToString()},
                                   closing.versionTagAtOpen);
  }
}

ErrorCode CheckItemForWrite(TPPathData& path) {
  const auto [result, metadata] = GetAssetMetadataForPath(path);
  // The result matters only when there is no metadata at all; otherwise the item's own properties
  // decide.
  if (!metadata) return MapStorageError(result, kFileErrorGeneral);
  const velmora::HostItemPropsRecord props = metadata->GetItemProps();
  if (!props.exists) return velmora::kFileErrorNotFound;
  return props.read_only ? velmora::kFileErrorReadOnly : kNoError;
}

ErrorCode CheckParentFolderForCreate(TPPathData& path) {
  const TPStoragePathname parent = ParentOfItem(path);
  return parent ? CheckItemForWrite(*parent) : kFileErrorGeneral;
}

ErrorCode StartEmpty(OpenFileRecord& file) {
  GetDocumentSteps().OnAnyCreate();
  if (const ErrorCode error = CheckParentFolderForCreate(*file.path)) return error;
  file.hostFile = host::TempFile::Create(host::VelmSupport().GetTempFileSystem());

  // Created in place of an item, it replaces only the version that the host was shown.
  const AssetMetadataPtr& replaced = file.path->keptMetadata;
  // Kept metadata may name another item. Its tag is then not taken, and the document counts as
  // new.
  if (replaced && replaced->GetUri().GetId() == file.uri.GetId()) {
    file.versionTagAtOpen = replaced->GetVersionTag();
  }
  file.isNew = file.versionTagAtOpen.empty();
  return kNoError;
}

ErrorCode StartFromItem(OpenFileRecord& file) {
  TPPathData& path = *file.path;
  TPStorageBase* connector = path.connector();
  const AuthInfoPtr auth = path.auth();
  if (!connector || !auth) return velmora::kFileErrorAccessDenied;
  // Write access is checked before the download, so a read-only item is refused without fetching
  // its content.
  if (file.openMode & velmora::kOpenWrite) {
    if (const ErrorCode error = CheckItemForWrite(path)) return error;
  }

  LocalCopy copy =
      DownloadOrOpenCached(*connector, auth, file.uri, GetAssetMetadataForPath(path).metadata,
                           /*show_progress=*/true);
  if (const ErrorCode error = MapStorageError(copy.result, kFileErrorGeneral)) return error;
  file.hostFile = std::move(copy.file);

  if (DescribesItem(copy.metadata)) {
    // This metadata came with the content, so its tag names the version of these very bytes.
    file.versionTagAtOpen = copy.metadata->GetVersionTag();
    // The step may raise to abandon the open; the path's kept metadata is replaced only after it
    // has returned.
    GetDocumentSteps(path).AfterDownload(file.path, auth, copy.metadata);
    path.keptMetadata = copy.metadata;
  } else {
    // This may describe a later version than the content, so it gives no tag.
    const MetadataResult later = GetAssetMetadataForPath(path, MetadataFetch::kIfStale);
    GetDocumentSteps(path).AfterDownload(file.path, auth, later.metadata);
  }
  return kNoError;
}

bool MayReopen(const OpenFileRecord& file, OpenMode mode) {
  // Only newly requested rights are checked: going from read to read and write checks the item for
  // writing, while dropping a right or repeating the same mode checks nothing.
  const int added = mode & ~file.openMode;
  if ((added & velmora::kOpenCreate) && CheckParentFolderForCreate(*file.path)) return false;
  return !(added & velmora::kOpenWrite) || CheckItemForWrite(*file.path) == kNoError;
}

}  // namespace

ErrorCode OpenFile(velmora::HostPath path, OpenMode mode, FileSysFile* file) {
  if (!path || !file) return kFileErrorGeneral;
  const host::BusyCursor busy;
  // Must exist before the work starts, since it is asked afterwards whether the disk was reported
  // full in between.
  const host::DiskFullNotice disk_full;

  const TPStoragePathname& shared = PathHandle::Get(path);
  OpenFileRecord record = {.path = shared, .openMode = mode, .uri = shared->uri};
  ErrorCode error = mode & velmora::kOpenCreate ? StartEmpty(record) : StartFromItem(record);
  if (!error && !record.hostFile) error = kFileErrorGeneral;
  if (error) return ForWantOfRoom(error, kFileErrorGeneral, disk_full);

  record.hostFile.Seek(0);
  *file = FileHandle::Make(std::move(record));
  // The address is taken from the handle, because the local record has been moved from and ends
  // with this function.
  OpenRecords().insert(&FileHandle::Get(*file));
  return kNoError;
}

FileSysFile ReopenFile(FileSysFile file, OpenMode mode, ErrorCode* error) noexcept {
  const ErrorCode outcome = host::Attempt([&] {
    OpenFileRecord& record = FileHandle::Get(file);
    if (!MayReopen(record, mode)) host::RaiseHostError(velmora::kErrorUnspecified);
    // The mode changes last, so a refused check or a failed seek leaves the former one in force.
    record.hostFile.Seek(0);
    record.openMode = mode;
  });
  if (error) *error = outcome;
  return outcome ? nullptr : file;
}

ErrorCode OfferCheckInOrDiscard(velmora::HostPath path) {
  if (!path) return kFileErrorGeneral;
  const TPStoragePathname& closing = PathHandle::Get(path);
  GetDocumentSteps(*closing).OfferCheckInOrDiscard(closing);
  return kNoError;
}

ErrorCode CloseFile(FileSysFile file) {
  if (file) {
    // An error in this step is swallowed, so it cannot keep the document from closing.
    host::Attempt([] { GetDocumentSteps().OnAnyClose(); });
    const OpenFileRecord& closing = FileHandle::Get(file);
    // This comes before NoteLastClose, which would otherwise find the closing document itself
    // among the open ones.
    OpenRecords().erase(&closing);
    NoteLastClose(closing);
  }
  // A null file comes straight here, where disposing of a null handle deletes nothing.
  FileHandle::Dispose(file);
  return kNoError;
}

std::vector<std::string> VersionsOfOpenDocuments(std::string_view connector_key,
                                                 std::string_view account_id, const AssetURI& uri) {
  std::vector<std::string> versions;
  for (const OpenFileRecord* record : OpenRecords()) {
    if (record->path->connectorKey == connector_key && record->path->accountId == account_id &&
        record->uri.ToString() == uri.ToString()) {
      // A document of unknown version still adds its empty tag, so the list is empty only when no
      // document of the item is open.
      versions.push_back(record->versionTagAtOpen);
    }
  }
  return versions;
}

}  // namespace cirrolink
