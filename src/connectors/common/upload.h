#pragma once

#include <cstdint>

#include "core/storage/storage_base.h"
#include "web/web_request.h"

namespace cirrolink {

// The largest file that one PUT of its content carries, and with it the upload's condition.
inline constexpr std::int64_t kLargestSimpleUpload = std::int64_t{250} * 1024 * 1024;

// What a check of the version makes of an item that the service describes without a tag.
enum class Untagged {
  kPasses,      // The upload's own condition guards it.
  kCannotTell,  // The check stands in for a condition that the upload goes without: Failure.
};

// Asks the service whether the item still has the expected version tag, unless the upload is
// forced or expects none: Success when it has, PreconditionFailed when the tag has moved.
StorageResult CheckVersion(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                           const UploadOptions& options, Untagged untagged = Untagged::kPasses);

// What a check of the version makes of the tag that the service gives the item now.
StorageResult CompareVersion(const std::string& tag, const UploadOptions& options,
                             Untagged untagged);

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
