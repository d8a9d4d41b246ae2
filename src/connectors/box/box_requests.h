// The requests that read Box's items: an item's metadata, a page of a folder's entries, and a
// file's content.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connectors/box/box_item.h"
#include "connectors/common/download.h"
#include "web/send_request.h"

namespace cirrolink {

class BoxMetaDataRequest : public AuthenticatedWebRequest {
 public:
  // Without an id there is no URL, and the request is not sent.
  BoxMetaDataRequest(AuthInfoPtr auth, const std::string& id, bool is_folder);
};

// With status 200 the item; otherwise only its `code`.
WebResponsePtr<BoxMetaData> ParseBoxMetaDataResponse(const HttpReply& reply);
WebResponsePtr<BoxMetaData> SendBoxMetaDataRequest(const WebRequestPtr& request);

// One page of a folder's entries, paged by marker: the first with an empty `marker`, each further
// one with the marker that the page before it gave. Box refuses an offset over 10,000, and calls
// high offsets unreliable.
class BoxFolderItemsRequest : public AuthenticatedWebRequest {
 public:
  BoxFolderItemsRequest(AuthInfoPtr auth, const std::string& folder_id, std::int64_t limit,
                        const std::string& marker);
};

struct BoxFolderItems {
  std::vector<BoxMetaData> entries;
  // Of the next page; empty on the last. A page may be short, even empty, and not be the last.
  std::string next_marker;
};

WebResponsePtr<BoxFolderItems> ParseBoxFolderItemsResponse(const HttpReply& reply);
WebResponsePtr<BoxFolderItems> SendBoxFolderItemsRequest(const WebRequestPtr& request);
// A page made of `body` with `status`, as if it had come from Box.
WebResponsePtr<BoxFolderItems> MakeBoxFolderItemsResponse(const std::string& body,
                                                          http::Status status);

// The content of the file `id`, or of its version `version`, into `file`.
class BoxFileGetRequest : public DownloadRequest {
 public:
  // Raises for an empty id.
  BoxFileGetRequest(AuthInfoPtr auth, const std::string& id,
                    const std::optional<std::string>& version, host::TempFile& file,
                    ProgressProc progress);
};

WebResponsePtr<FileData> SendBoxFileGetRequest(const WebRequestPtr& request);

}  // namespace cirrolink
