#include "connectors/common/upload.h"

#include <utility>

#include "connectors/common/microsoft.h"

namespace cirrolink {

bool IsConditional(const UploadOptions& options) {
  return !options.force && options.expected_version;
}

StorageResult CheckVersion(TPStorageBase& connector, const AuthInfoPtr& auth, const AssetURI& uri,
                           const UploadOptions& options, Untagged untagged) {
  if (!IsConditional(options)) return StorageResult::Success;

  AssetMetadataPtr current;
  const StorageResult result = connector.GetMetadata(auth, uri, current, /*want_listing=*/false);
  if (result != StorageResult::Success) return result;

  return CompareVersion(current ? current->GetVersionTag() : "", options, untagged);
}

StorageResult CompareVersion(const std::string& tag, const UploadOptions& options,
                             Untagged untagged) {
  if (tag.empty()) {
    return untagged == Untagged::kPasses ? StorageResult::Success : StorageResult::Failure;
  }
  return tag == options.expected_version ? StorageResult::Success
                                         : StorageResult::PreconditionFailed;
}

void SetVersionCondition(HeaderMap& headers, const char* name, const UploadOptions& options) {
  if (IsConditional(options)) headers[name] = options.expected_version.value_or("");
}

ProgressProc ProgressOfChunk(const ProgressProc& progress, std::int64_t offset,
                             std::int64_t file_size) {
  if (!progress) return {};
  return [=](std::uint64_t done, std::uint64_t) {
    progress(static_cast<std::uint64_t>(offset) + done, static_cast<std::uint64_t>(file_size));
  };
}

std::string_view ConflictRuleName(std::string_view url) {
  return url.starts_with(GraphRootUrl()) ? "@microsoft.graph.conflictBehavior"
                                         : "@name.conflictBehavior";
}

FilePutRequest::FilePutRequest(AuthInfoPtr auth, std::string url, host::FileView file,
                               const UploadOptions& options)
    : AuthenticatedWebRequest(std::move(auth)), file_(file) {
  method_ = "PUT";
  if (options.create_new) url += "?" + std::string(ConflictRuleName(url)) + "=fail";
  url_ = std::move(url);
  headers_["Content-Type"] = kBinaryType;
  headers_["Content-Length"] = std::to_string(file.Size());
  SetVersionCondition(headers_, "If-match", options);
  send_progress_ = options.progress;
}

}  // namespace cirrolink
