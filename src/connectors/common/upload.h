#pragma once

#include "core/storage/storage_base.h"
#include "web/web_request.h"

namespace cirrolink {

// Asks the service whether the item still has the expected version tag, unless the upload is
// forced or expects none. An item without a tag passes: the upload's own condition guards it.
StorageResult CheckVersion(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                           const UploadOptions& options);

// Sets the header of that name to the expected version tag, under the same condition.
void SetVersionCondition(HeaderMap& headers, const char* name, const UploadOptions& options);

// Reports the progress of the chunk at `offset` as that of the whole file. Empty when `progress`
// is.
ProgressProc ProgressOfChunk(const ProgressProc& progress, std::int64_t offset,
                             std::int64_t file_size);

// A PUT of the whole of `file` to a OneDrive or SharePoint address.
class FilePutRequest : public AuthenticatedWebRequest {
 public:
  FilePutRequest(AuthInfoPtr auth, std::string url, host::FileView file,
                 const UploadOptions& options);

  host::Stream GetBodyStream() const override { return host::OpenFileStream(file_); }

 private:
  host::FileView file_;
};

}  // namespace cirrolink
