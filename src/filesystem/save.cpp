#include "filesystem/save.h"

#include <set>
#include <string>

#include "core/messages/log.h"
#include "filesystem/document_steps.h"
#include "filesystem/file_errors.h"
#include "filesystem/open_file.h"
#include "filesystem/path_metadata.h"
#include "filesystem/transfer/upload.h"

namespace cirrolink {
namespace {

// Both hold the texts of URIs.
std::set<std::string> c2paDeferWriteBackOncePaths;
std::set<std::string> c2paIndependentUploadOncePaths;

// A save may tell more about an item than its URI held, but never gives it another id.
bool IsSameItem(const AssetURI& a, const AssetURI& b) {
  return a.GetId().empty() ? a == b : a.GetId() == b.GetId();
}

// The document's own path, unless a document that shares it has moved it to another item.
TPStoragePathname PathToSaveTo(const OpenFileRecord& file) {
  return IsSameItem(file.uri, file.path->uri) ? file.path : MakePathInAccount(*file.path, file.uri);
}

// Null when a second handle cannot be had, or might not see all that was written.
host::File OpenIndependently(const host::TempFile& working_copy) {
  if (host::Attempt([&] { working_copy.Flush(); })) return {};
  return host::OpenFile(working_copy.path(), velmora::kOpenRead);
}

UploadResult PromptAndUpload(const OpenFileRecord& file, TPStorageBase& connector,
                             SaveInProgress& save, bool independently) {
  SaveRequest request = {.file_name = host::Protected("", [&] { return NameOfItem(*save.path); }),
                         .is_new = file.isNew,
                         .show_progress = true,
                         .unconfirmed = file.unconfirmedUploads};
  if (!file.versionTagAtOpen.empty()) request.version_tag = file.versionTagAtOpen;

  const StorageResult answer = GetDocumentSteps(*save.path).BeforeUpload(save);
  if (answer != StorageResult::Success) return {answer};

  const host::File second = independently ? OpenIndependently(file.hostFile) : host::File();
  const host::FileView content = second ? second.get() : file.hostFile.get();
  return UploadWithProgress(connector, save.auth, save.path->uri, content, request);
}

// Never raises: an upload that was done must not read as a failed one.
void LogSaveResult(const TPStorageBase& connector, const OpenFileRecord& file, bool succeeded) {
  host::Attempt([&] {
    const std::string event = connector.constants().GetConnectorName();
    LogAnalyticsEvent("DocSave", event, succeeded ? "Success" : "Failure");
    if (succeeded && !file.saved) LogAnalyticsEvent("DocSave", event, "FirstSave");
  });
}

void PointAt(const AssetMetadataPtr& item, OpenFileRecord& file, TPPathData& path) {
  file.uri = item->GetUri();
  if (!IsSameItem(path.uri, file.uri)) path.displayText.reset();
  path.uri = file.uri;
  path.keptMetadata = item;
}

// For an upload that did not tell what it wrote. What the service says now may be someone else's
// version, so the document keeps its old tag.
void LookUpSavedItem(OpenFileRecord& file, TPPathData& path) {
  path.keptMetadata = nullptr;
  host::Attempt([&] {
    const AssetMetadataPtr item = GetAssetMetadataForPath(path).metadata;
    if (DescribesItem(item)) PointAt(item, file, path);
  });
}

StorageResult SaveCloudFile(OpenFileRecord& file) {
  const std::string key = file.path->uri.ToString();
  if (c2paDeferWriteBackOncePaths.erase(key)) return StorageResult::Success;
  const bool independently = c2paIndependentUploadOncePaths.erase(key);

  SaveInProgress save = {
      .path = PathToSaveTo(file), .auth = file.path->auth(), .is_new = file.isNew};
  TPStorageBase* connector = file.path->connector();
  if (!connector || !save.auth) return StorageResult::Unauthorized;

  UploadResult upload = PromptAndUpload(file, *connector, save, independently);
  LogSaveResult(*connector, file, upload.result == StorageResult::Success);
  if (upload.result != StorageResult::Success) {
    if (!upload.unconfirmed.empty()) file.unconfirmedUploads = std::move(upload.unconfirmed);
    return upload.result;
  }
  file.unconfirmedUploads.clear();

  file.isNew = false;
  file.dirty = false;
  file.saved = true;
  if (!DescribesItem(upload.metadata)) {
    LookUpSavedItem(file, *save.path);
    return StorageResult::Success;
  }
  PointAt(upload.metadata, file, *save.path);
  file.versionTagAtOpen = upload.metadata->GetVersionTag();
  return GetDocumentSteps(*save.path).AfterUpload(save);
}

}  // namespace

void HardFlush(velmora::FileSysFile file) {
  const host::DiskFullNotice disk_full;
  const StorageResult result = SaveCloudFile(FileHandle::Get(file));
  if (result != StorageResult::Success) {
    const velmora::ErrorCode error = MapStorageError(result, velmora::kFileErrorWrite);
    host::RaiseHostError(ForWantOfRoom(error, velmora::kFileErrorWrite, disk_full));
  }
}

void DeferWriteBackOnce(const TPPathData& path) {
  c2paDeferWriteBackOncePaths.insert(path.uri.ToString());
}

void UploadIndependentlyOnce(const TPPathData& path) {
  c2paIndependentUploadOncePaths.insert(path.uri.ToString());
}

void ForgetSaveRequests() {
  c2paDeferWriteBackOncePaths.clear();
  c2paIndependentUploadOncePaths.clear();
}

}  // namespace cirrolink
