#include "connectors/common/download.h"

#include <utility>

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

host::TempFile CreateTempDownloadFile() {
  return host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
}

}  // namespace

DownloadRequest::DownloadRequest(AuthInfoPtr auth, std::string url, host::TempFile& file,
                                 ProgressProc progress)
    : AuthenticatedWebRequest(std::move(auth)) {
  if (!file) file = CreateTempDownloadFile();
  if (!file) host::RaiseHostError(velmora::kFileErrorGeneral);

  url_ = std::move(url);
  headers_["Content-Type"] = kFormType;
  destination_file_ = file.get();
  receive_progress_ = std::move(progress);
}

WebResponsePtr<FileData> ParseFileDataResponse(const HttpReply& reply) {
  if (reply.status != http::kOk) {
    return ParseJsonResponse<FileData>(
        reply, [](const JSONValue& json) { return FileData{JsonText(json, "[code]")}; });
  }
  CopyBodyToFile(reply);
  return MakeResponse<FileData>(reply);
}

}  // namespace cirrolink
