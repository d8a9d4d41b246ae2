// A file's way up to Box: a multipart/form-data body, written to a temporary file first.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "connectors/box/box_item.h"
#include "core/storage/transfer.h"
#include "host/file.h"
#include "web/send_request.h"

namespace cirrolink {

// Which parts the body has, and in which order. Box takes both.
enum class BoxBodyLayout {
  kUpdated,  // For a new file, the attributes with the name and the folder; then the file.
  kLegacy,   // The file; then, for a new file, the folder's id.
};

// The layout that the lockdown preference asks for.
BoxBodyLayout ChosenBoxBodyLayout();

// Where a body goes and what it holds.
struct BoxUpload {
  std::string name;
  std::optional<std::string> item_id;    // For a new version of that file.
  std::optional<std::string> parent_id;  // For a new file in that folder.
  BoxBodyLayout layout = BoxBodyLayout::kUpdated;
};

// The body is built in full by the constructor, which raises when it cannot be: a document cut
// short must never reach Box. The body's file goes with the request.
class BoxFilePutRequest : public AuthenticatedWebRequest {
 public:
  BoxFilePutRequest(AuthInfoPtr auth, host::FileView source, const BoxUpload& upload,
                    const UploadOptions& options);

  host::Stream GetBodyStream() const override { return host::OpenFileStream(body_); }
  const std::string& boundary() const { return boundary_; }

 private:
  std::string boundary_;
  host::TempFile body_;
};

struct BoxFilePutData {
  std::vector<BoxMetaData> entries;
  std::string code;  // Of an error reply.
};

WebResponsePtr<BoxFilePutData> ParseBoxFilePutDataResponse(const HttpReply& reply);
WebResponsePtr<BoxFilePutData> SendBoxFilePutRequest(const WebRequestPtr& request);

}  // namespace cirrolink
