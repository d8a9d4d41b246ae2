/*
 * Builds the URLs that read from Box and turns the replies into payloads. Each constructor puts
 * its URL together from ItemUrl and a query, and the matching Send function hands the request and
 * its parser to SendRequest. An empty id ends the metadata and folder constructors before they set
 * a URL, while for a file's content it raises.
 */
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
// Starts with a comma because it continues the list in kItemFields. It must follow that text
// directly, with no other query parameter between them.
constexpr char kFolderFields[] = ",folder_upload_email";
constexpr char kFileFields[] = ",file_version,sha1,modified_at";

// Without "path_collection", which every entry shares with its folder: with it, the page of a
// folder deep in long-named folders would weigh what its ancestors' names weigh, 1,000 times over.
constexpr char kEntryFields[] =
    "?fields=type,id,name,created_at,modified_at,size,extension,parent,sha1,etag,permissions";

std::string ItemUrl(const char* kind, const std::string& id) {
  std::string url = BoxApiUrl() + "/2.0/" + kind + "/";
  // The id is encoded before it joins the path, and no slash follows it, so callers can append
  // "/content" or a query directly.
  AppendEncodedPath(url, EncodeId(id));
  return url;
}

// The version goes into the query as a value, whatever it holds.
std::string ContentUrl(const std::string& id, const std::optional<std::string>& version) {
  // Runs while the arguments for the DownloadRequest base are being made, so an empty id raises
  // before any part of the request exists.
  host::Require(!id.empty());
  std::string url = ItemUrl("files", id) + "/content";
  if (version) url += "?rev=" + UrlEncode(*version);
  return url;
}

// Looks at no status. A body without entries gives an empty list, so a caller needs the response's
// status to tell an empty folder from an error.
BoxFolderItems ReadFolderItems(const JSONValue& json) {
  return {.entries = ParseBoxEntries(json), .next_marker = JsonText(json, "[next_marker]")};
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
                                             std::int64_t limit, const std::string& marker)
    : AuthenticatedWebRequest(std::move(auth)) {
  if (folder_id.empty()) return;
  // kEntryFields already opens the query with "?", hence the "&" here. Marker paging is asked for
  // on the first page too, since that is what makes Box return a marker for the next one.
  url_ = ItemUrl("folders", folder_id) + "/items" + kEntryFields +
         fmt::format("&limit={}&usemarker=true", limit);
  // Encoded so that a "&" or "+" in the marker is not taken for query syntax.
  if (!marker.empty()) url_ += "&marker=" + UrlEncode(marker);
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
  // The body is parsed by the same reader as a real page, whatever the status is.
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
