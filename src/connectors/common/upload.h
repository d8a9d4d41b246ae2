#pragma once

#include "core/storage/storage_base.h"
#include "web/web_request.h"

namespace cirrolink {

// Asks the service whether the item still has the expected version tag, unless the upload is
// forced or expects none. An item without a tag passes: the upload's own condition guards it.
StorageResult CheckVersion(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                           const UploadOptions& options);

// Whether the upload is to replace only the version of the expected tag.
bool IsConditional(const UploadOptions& options);

// Sets the header of that name to the expected version tag, under the same condition.
void SetVersionCondition(HeaderMap& headers, const char* name, const UploadOptions& options);

// Reports the progress of the chunk at `offset` as that of the whole file. Empty when `progress`
// is.
ProgressProc ProgressOfChunk(const ProgressProc& progress, std::int64_t offset,
                             std::int64_t file_size);

// What OneDrive and SharePoint call the rule for an upload that meets a file of its name, at the
// API of `url`: Graph's spelling, or that of the OneDrive API reached directly.
std::string_view ConflictRuleName(std::string_view url);

// A PUT of the whole of `file` to a OneDrive or SharePoint address. With `options.create_new`, the
// address asks the service to refuse a name in use.
class FilePutRequest : public AuthenticatedWebRequest {
 public:
  FilePutRequest(AuthInfoPtr auth, std::string url, host::FileView file,
                 const UploadOptions& options);

  host::Stream GetBodyStream() const override { return host::OpenFileStream(file_); }

 private:
  host::FileView file_;
};

}  // namespace cirrolink
