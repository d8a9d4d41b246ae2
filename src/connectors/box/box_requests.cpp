#include "connectors/box/box_requests.h"

#include <fmt/core.h>

#include <utility>

#include "connectors/box/box_constants.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

constexpr char kItemFields[] =
    "?fields=type,id,sequence_id,etag,name,created_at,description,size,path_collection,"
    "created_by,modified_by,trashed_at,purged_at"
    ",content_created_at,content_modified_at,owned_by,shared_link,parent,item_status,permissions";
constexpr char kFolderFields[] = ",folder_upload_email";
constexpr char kFileFields[] = ",file_version,sha1,modified_at";

constexpr char kEntryFields[] =
    "?fields=type,id,name,created_at,modified_at,size,extension,parent,sha1,etag,"
    "path_collection,permissions";

std::string ItemUrl(const char* kind, const std::string& id) {
  std::string url = BoxApiUrl() + "/2.0/" + kind + "/";
  AppendEncodedPath(url, EncodeId(id));
  return url;
}

// The version goes into the query as a value, whatever it holds.
std::string ContentUrl(const std::string& id, const std::optional<std::string>& version) {
  host::Require(!id.empty());
  std::string url = ItemUrl("files", id) + "/content";
  if (version) url += "?rev=" + UrlEncode(*version);
  return url;
}

BoxFolderItems ReadFolderItems(const JSONValue& json) {
  BoxFolderItems page = {.entries = ParseBoxEntries(json)};
  if (std::int64_t value = 0; GetJsonInteger(json, "[limit]", value)) page.limit = value;
  if (std::int64_t value = 0; GetJsonInteger(json, "[total_count]", value)) {
    page.total_count = value;
  }
  return page;
}

}  // namespace

BoxMetaDataRequest::BoxMetaDataRequest(AuthInfoPtr auth, const std::string& id, bool is_folder)
    : AuthenticatedWebRequest(std::move(auth)) {
  if (id.empty()) return;
  url_ = ItemUrl(is_folder ? "folders" : "files", id) + kItemFields +
         (is_folder ? kFolderFields : kFileFields);
  SetApiHeaders();
}

WebResponsePtr<BoxMetaData> ParseBoxMetaDataResponse(const HttpReply& reply) {
  return ParseJsonResponse<BoxMetaData>(reply, [&](const JSONValue& json) {
    BoxMetaData item;
    if (reply.status == http::kOk) {
      ParseBoxItem(json, item);
    } else {
      item.code = JsonText(json, "[code]");
    }
    return item;
  });
}

WebResponsePtr<BoxMetaData> SendBoxMetaDataRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseBoxMetaDataResponse);
}

BoxFolderItemsRequest::BoxFolderItemsRequest(AuthInfoPtr auth, const std::string& folder_id,
                                             std::int64_t limit, std::int64_t offset)
    : AuthenticatedWebRequest(std::move(auth)) {
  if (folder_id.empty()) return;
  url_ = ItemUrl("folders", folder_id) + "/items" + kEntryFields +
         fmt::format("&limit={}&offset={}", limit, offset);
  SetApiHeaders();
}

WebResponsePtr<BoxFolderItems> ParseBoxFolderItemsResponse(const HttpReply& reply) {
  return ParseJsonResponse<BoxFolderItems>(reply, ReadFolderItems);
}

WebResponsePtr<BoxFolderItems> SendBoxFolderItemsRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseBoxFolderItemsResponse);
}

WebResponsePtr<BoxFolderItems> MakeBoxFolderItemsResponse(const std::string& body,
                                                          http::Status status) {
  auto response = MakeResponse<BoxFolderItems>({.status = status});
  response->payload = ReadFolderItems(ParseJsonDocument(body));
  return response;
}

BoxFileGetRequest::BoxFileGetRequest(AuthInfoPtr auth, const std::string& id,
                                     const std::optional<std::string>& version,
                                     host::TempFile& file, ProgressProc progress)
    : DownloadRequest(std::move(auth), ContentUrl(id, version), file, std::move(progress)) {}

WebResponsePtr<FileData> SendBoxFileGetRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseFileDataResponse);
}

}  // namespace cirrolink
