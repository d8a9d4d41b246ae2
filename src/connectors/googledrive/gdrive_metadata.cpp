#include "connectors/googledrive/gdrive_metadata.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include "connectors/common/item_props.h"
#include "connectors/googledrive/gdrive_constants.h"
#include "core/text/encoding.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

constexpr char kChildFields[] =
    "files(capabilities(canEdit),createdTime,id,mimeType,modifiedTime,name,parents,size,shared),"
    "nextPageToken";

// Left to itself, Drive sends 100 items a page. The most it gives at once lists a large folder in
// a tenth of the requests, and a page of them stays well within what a reply may weigh.
constexpr char kChildPageSize[] = "1000";

// Drive writes sizes as strings. The base follows the text's prefix, as in C.
std::int64_t ReadSize(const JSONValue& json) {
  const std::string text = JsonText(json, "[size]");
  return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 0);
}

// What an item and an entry of a listing have in common.
GDriveAssetMetaData ReadCommonFields(const JSONValue& json) {
  GDriveAssetMetaData item;
  item.mime_type = JsonText(json, "[mimeType]");
  item.is_folder = item.mime_type == kDriveFolderType;
  item.name = JsonText(json, "[name]");
  item.id = JsonText(json, "[id]");
  for (const JSONValue& parent : GetJsonArray(json, "[parents]")) {
    item.parents.push_back(JsonText(parent, ""));
  }
  if (!item.parents.empty()) item.parent_id = item.parents.front();
  item.size = ReadSize(json);
  item.modified_time = JsonText(json, "[modifiedTime]");
  item.created_time = JsonText(json, "[createdTime]");
  GetJsonBoolean(json, "[capabilities][canEdit]", item.can_edit);
  GetJsonBoolean(json, "[shared]", item.shared);
  return item;
}

// Drive's own quoting inside a query: a backslash before each quote and backslash.
std::string QuoteForQuery(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

}  // namespace

AssetMetadataPtr GDriveAssetMetaData::Clone() const {
  return std::make_shared<GDriveAssetMetaData>(*this);
}

velmora::HostItemPropsRecord GDriveAssetMetaData::GetItemProps() const {
  return MakeItemProps({
      .is_folder = is_folder,
      .read_only = !can_edit,
      .created = ReadDate(created_time).value_or(velmora::HostTimeRecord()),
      .modified = ReadDate(modified_time).value_or(velmora::HostTimeRecord()),
      .size = size,
      .child_count = std::numeric_limits<std::uint32_t>::max(),
  });
}

AssetURI GDriveAssetMetaData::GetUri() const {
  return AssetURI({.id = id, .parent_id = parent_id, .name = name, .is_folder = is_folder});
}

std::optional<AssetURI> GDriveAssetMetaData::GetParentUri() const {
  if (parents.empty() || parent_id.empty()) return std::nullopt;
  return AssetURI({.id = parent_id, .is_folder = true});
}

ChildResult GDriveAssetMetaData::GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool) {
  if (!is_listed_) {
    if (const auto result = FetchGDriveChildPage(auth); result != StorageResult::Success) {
      return {result};
    }
  }
  // A page may be short, even empty, and yet not be the last.
  while (index >= children_.size() && !next_page_token_.empty()) {
    if (const auto result = FetchGDriveChildPage(auth); result != StorageResult::Success) {
      return {result};
    }
  }
  if (index >= children_.size()) return {StorageResult::Success};

  auto child = std::make_shared<GDriveAssetMetaData>(children_[index]);
  // An entry of a listing has no version tag, so it cannot stand for the item's current state.
  child->MarkAsListed(kAlwaysStale);
  return {StorageResult::Success, std::move(child)};
}

StorageResult GDriveAssetMetaData::FetchGDriveChildPage(const AuthInfoPtr& auth) {
  const std::string token = next_page_token_;
  const auto reply = SendRequest(std::make_shared<GDriveHTTPChildRequest>(auth, id, token),
                                 ParseDriveChildListResponse);
  if (!reply) return StorageResult::Failure;
  if (reply->status != http::kOk) return DriveStatusToStorageError(reply->status);

  GDriveChildList& page = reply->payload;
  if (token.empty()) pages_.Restart();
  if (!pages_.Admit(token, page.nextPageToken, page.files, &GDriveAssetMetaData::id)) {
    return StorageResult::Failure;
  }
  if (token.empty()) {
    children_.clear();
    is_listed_ = true;
  }
  next_page_token_ = std::move(page.nextPageToken);
  for (GDriveAssetMetaData& file : page.files) children_.push_back(std::move(file));
  return StorageResult::Success;
}

GDriveAssetMetaData ReadGDriveFile(const JSONValue& json) {
  GDriveAssetMetaData item = ReadCommonFields(json);
  GetJsonBoolean(json, "[trashed]", item.trashed);
  item.md5_checksum = JsonText(json, "[md5Checksum]");
  // Any application may set the time, so a change of content may leave it as it was; the head
  // revision moves with each. Folders and Google's own documents have no revision.
  item.version_tag = item.modified_time;
  if (const std::string revision = JsonText(json, "[headRevisionId]"); !revision.empty()) {
    item.version_tag += ";" + revision;
  }
  return item;
}

std::optional<ContentHash> GDriveAssetMetaData::GetContentHash() const {
  if (is_folder || mime_type.starts_with(kGoogleAppsTypePrefix)) return std::nullopt;
  return ContentHashFromHex(ContentHashKind::Md5, md5_checksum);
}

GDriveHTTPAssetMetaDataRequest::GDriveHTTPAssetMetaDataRequest(AuthInfoPtr auth,
                                                               const std::string& item_id)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ = DriveApiUrl() + "files/" + EncodeId(item_id) + "?fields=" + kDriveItemFields;
  SetApiHeaders();
}

WebResponsePtr<GDriveAssetMetaData> ParseDriveMetadataResponse(const HttpReply& reply) {
  if (reply.status != http::kOk) return MakeResponse<GDriveAssetMetaData>(reply);
  return ParseJsonResponse<GDriveAssetMetaData>(reply, ReadGDriveFile);
}

GDriveHTTPChildRequest::GDriveHTTPChildRequest(AuthInfoPtr auth, const std::string& folder_id,
                                               const std::string& page_token)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ = DriveApiUrl() +
         "files?q=" + UrlEncode(QuoteForQuery(folder_id) + " in parents and trashed=false") +
         "&fields=" + kChildFields + "&pageSize=" + kChildPageSize;
  if (!page_token.empty()) url_ += "&pageToken=" + UrlEncode(page_token);
  SetApiHeaders();
}

WebResponsePtr<GDriveChildList> ParseDriveChildListResponse(const HttpReply& reply) {
  if (reply.status != http::kOk) return MakeResponse<GDriveChildList>(reply);
  return ParseJsonResponse<GDriveChildList>(reply, [](const JSONValue& json) {
    GDriveChildList page = {.nextPageToken = JsonText(json, "[nextPageToken]")};
    for (const JSONValue& entry : GetJsonArray(json, "[files]")) {
      page.files.push_back(ReadCommonFields(entry));
    }
    return page;
  });
}

}  // namespace cirrolink
