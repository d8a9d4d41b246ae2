#include "connectors/googledrive/gdrive_storage.h"

#include <utility>

#include "connectors/common/download.h"
#include "connectors/common/sign_in_settings.h"
#include "connectors/googledrive/gdrive_constants.h"
#include "connectors/googledrive/gdrive_metadata.h"
#include "connectors/googledrive/gdrive_replies.h"
#include "core/accounts/account_manager.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

constexpr char kRootKey[] = "ROOT";
constexpr char kRootName[] = "My Drive";
constexpr int kMaxRedirects = 5;

class GDriveHTTPRootRequest final : public AuthenticatedWebRequest {
 public:
  explicit GDriveHTTPRootRequest(AuthInfoPtr auth) : AuthenticatedWebRequest(std::move(auth)) {
    url_ = DriveApiUrl() + "files/root?fields=id";
    SetApiHeaders();
  }
};

AssetURI RootFolderUri(std::string id) {
  return AssetURI({.id = std::move(id), .name = kRootName, .is_folder = true});
}

// The address of a download is followed where a redirect leads, but the token goes only to
// Google's own hosts.
class GDriveGetFileRequest final : public DownloadRequest {
 public:
  GDriveGetFileRequest(AuthInfoPtr auth, std::string url, host::TempFile& file,
                       ProgressProc progress)
      : DownloadRequest(std::move(auth), std::move(url), file, std::move(progress)) {
    wanted_headers_ = {"Location"};
  }
};

struct GDriveGetFileInfo {
  std::string redirect_url;  // Of a 302.
};

// With status 200 the destination file holds the whole content.
WebResponsePtr<GDriveGetFileInfo> ParseDriveGetFileResponse(const HttpReply& reply) {
  if (!reply.destination_file) return nullptr;
  if (reply.status == http::kOk) CopyBodyToFile(reply);
  auto response = MakeResponse<GDriveGetFileInfo>(reply);
  if (reply.status == http::kFound) response->payload.redirect_url = response->Header("Location");
  return response;
}

std::string ContentUrl(const std::string& id, const std::optional<std::string>& revision) {
  std::string url = DriveApiUrl() + "files/" + EncodeId(id);
  if (revision) url += "/revisions/" + EncodeId(*revision);
  return url + "?alt=media";
}

}  // namespace

GDriveStorageImpl::GDriveStorageImpl()
    : TPStorageBase(std::make_unique<GDriveStorageConstants>()) {}

bool GDriveStorageImpl::IsEnabled() const { return IsSwitchedOn("ToggleGoogleDriveConnector"); }

bool GDriveStorageImpl::IsEndpointGone(const AuthInfoPtr&, std::int32_t status) {
  return status == http::kGone;
}

std::optional<AssetURI> GDriveStorageImpl::GetRootUri(const AuthInfoPtr& auth) {
  return host::Protected(std::nullopt, [&]() -> std::optional<AssetURI> {
    StorageAccount* account = auth ? GetAccountManager().FindAccountByAuthInfo(auth) : nullptr;
    if (!account) return std::nullopt;

    const host::CabinetView stored = account->account_data;
    if (stored.Has(kRootKey)) {
      const auto id = stored.TypeOf(kRootKey) == velmora::ValueType::kString
                          ? stored.GetString(kRootKey)
                          : std::nullopt;
      if (!id || id->empty()) return std::nullopt;
      return RootFolderUri(*id);
    }
    if (account->user_id.empty()) return std::nullopt;

    const std::string user_id = account->user_id;
    std::string id = root_folder_ids_[user_id];
    if (id.empty()) {
      // Asked again next time.
      if (GetRootFolderId(auth, id) != StorageResult::Success) {
        return AssetURI({.id = "0", .is_folder = true});
      }
      root_folder_ids_[user_id] = id;
    }
    if (id.empty()) return std::nullopt;
    account->account_data.PutString(kRootKey, id);
    return RootFolderUri(id);
  });
}

StorageResult GDriveStorageImpl::GetRootFolderId(const AuthInfoPtr& auth, std::string& root_id) {
  return host::Protected(StorageResult::Failure, [&] {
    const auto reply =
        SendRequest(std::make_shared<GDriveHTTPRootRequest>(auth), ParseDriveRootResponse);
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return DriveStatusToStorageError(reply->status);
    root_id = reply->payload.id;
    return StorageResult::Success;
  });
}

std::string GDriveStorageImpl::GetWebUrl(const AssetMetadataPtr&) const {
  return constants().GetDisplayName();
}

std::string GDriveStorageImpl::GetHomeUrl(const AuthInfoPtr&) const {
  return kGoogleDriveWebHost.Url();
}

StorageResult GDriveStorageImpl::GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                                             AssetMetadataPtr& metadata, bool) {
  return host::Protected(StorageResult::Failure, [&] {
    if (uri.GetId().empty()) return StorageResult::BadRequest;

    const auto reply =
        SendRequest(std::make_shared<GDriveHTTPAssetMetaDataRequest>(auth, uri.GetId()),
                    ParseDriveMetadataResponse);
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return DriveStatusToStorageError(reply->status);
    if (reply->payload.IsTrashed()) return StorageResult::NotFound;
    metadata = std::make_shared<GDriveAssetMetaData>(std::move(reply->payload));
    return StorageResult::Success;
  });
}

AssetMetadataPtr GDriveStorageImpl::CloneMetadata(const AssetMetadata& metadata) const {
  const auto* drive_item = dynamic_cast<const GDriveAssetMetaData*>(&metadata);
  return drive_item ? drive_item->Clone() : nullptr;
}

StorageResult GDriveStorageImpl::Download(const AuthInfoPtr& auth, const AssetURI& uri,
                                          host::TempFile& file, const AssetMetadataPtr&,
                                          const DownloadOptions& options) {
  return host::Protected(StorageResult::Failure, [&] {
    if (uri.GetId().empty()) return StorageResult::BadRequest;

    std::string url = ContentUrl(uri.GetId(), options.version);
    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
      const auto reply =
          SendRequest(std::make_shared<GDriveGetFileRequest>(auth, url, file, options.progress),
                      ParseDriveGetFileResponse);
      if (!reply) return StorageResult::Failure;
      if (reply->status == http::kOk) return StorageResult::Success;
      if (reply->status != http::kFound || reply->payload.redirect_url.empty()) {
        return DriveStatusToStorageError(reply->status);
      }
      url = reply->payload.redirect_url;
    }
    return StorageResult::Failure;
  });
}

}  // namespace cirrolink
