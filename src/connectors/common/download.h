#pragma once

#include "core/storage/transfer.h"
#include "host/file.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

// A GET of an item's content into `file`. A null `file` first gets a new temporary one; raises when
// the host cannot make it.
class DownloadRequest : public AuthenticatedWebRequest {
 public:
  DownloadRequest(AuthInfoPtr auth, std::string url, host::TempFile& file, ProgressProc progress);
};

struct FileData {
  std::string code;  // Of an error reply, where the service gives one.
};

// With status 200, the destination file holds the whole content.
WebResponsePtr<FileData> ParseFileDataResponse(const HttpReply& reply);

}  // namespace cirrolink
