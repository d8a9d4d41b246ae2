// A Drive file or folder, the request for it, and the listing of a folder's children.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connectors/common/listing_guard.h"
#include "core/json/json_value.h"
#include "core/storage/asset_metadata.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

inline constexpr char kDriveFolderType[] = "application/vnd.google-apps.folder";
// Of the types of Google's own documents, which Drive keeps in a form of its own.
inline constexpr char kGoogleAppsTypePrefix[] = "application/vnd.google-apps.";
// What a reply about one item is asked to hold, for ReadGDriveFile.
inline constexpr char kDriveItemFields[] =
    "name,id,version,parents,size,modifiedTime,createdTime,capabilities,shared,mimeType,trashed,"
    "headRevisionId,md5Checksum";

// One item as Drive describes it. A folder's children are fetched page by page as GetChild asks
// for them; a copy is independent of its original, pages included.
class GDriveAssetMetaData final : public AssetMetadata {
 public:
  GDriveAssetMetaData() = default;

  AssetMetadataPtr Clone() const override;
  velmora::HostItemPropsRecord GetItemProps() const override;
  AssetURI GetUri() const override;
  std::optional<AssetURI> GetParentUri() const override;
  // The time of the last change, as Drive wrote it, and the head revision where there is one.
  // Empty for an entry of a listing.
  std::string GetVersionTag() const override { return version_tag; }
  std::string GetItemName() const override { return name; }
  std::string GetMimeType() const override { return mime_type; }
  std::string GetPath() const override { return name; }
  bool IsShared() const override { return shared; }
  // Drive's "md5Checksum", which binary files alone have. Nothing for an entry of a listing.
  std::optional<ContentHash> GetContentHash() const override;
  // A page that cannot be had is that failure, not the end of the listing.
  ChildResult GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) override;

  bool IsTrashed() const { return trashed; }

  bool is_folder = false;
  std::string id;
  std::string parent_id;  // The first of `parents`.
  std::string name;
  std::string version_tag;
  bool can_edit = false;
  std::string modified_time;
  std::string created_time;
  std::int64_t size = 0;
  std::string mime_type;
  bool shared = false;
  std::vector<std::string> parents;
  bool trashed = false;
  std::string md5_checksum;

 private:
  // Appends the next page, or starts the listing afresh without a token.
  StorageResult FetchGDriveChildPage(const AuthInfoPtr& auth);

  bool is_listed_ = false;  // Its first page has come.
  std::vector<GDriveAssetMetaData> children_;
  std::string next_page_token_;
  ListingGuard pages_;
};

GDriveAssetMetaData ReadGDriveFile(const JSONValue& json);

class GDriveHTTPAssetMetaDataRequest final : public AuthenticatedWebRequest {
 public:
  GDriveHTTPAssetMetaDataRequest(AuthInfoPtr auth, const std::string& item_id);
};

// The payload only with status 200.
WebResponsePtr<GDriveAssetMetaData> ParseDriveMetadataResponse(const HttpReply& reply);

struct GDriveChildList {
  std::vector<GDriveAssetMetaData> files;  // Without version tags.
  std::string nextPageToken;               // Empty on the last page.
};

// The children of a folder that are not in the trash, one page of them.
class GDriveHTTPChildRequest final : public AuthenticatedWebRequest {
 public:
  GDriveHTTPChildRequest(AuthInfoPtr auth, const std::string& folder_id,
                         const std::string& page_token);
};

WebResponsePtr<GDriveChildList> ParseDriveChildListResponse(const HttpReply& reply);

}  // namespace cirrolink
