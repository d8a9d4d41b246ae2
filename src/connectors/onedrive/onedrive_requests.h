// The requests of both OneDrive connectors that do not concern business accounts alone.

#pragma once

#include <memory>
#include <string>

#include "connectors/common/download.h"
#include "connectors/common/drive_item.h"
#include "connectors/common/tokens.h"
#include "connectors/common/user_info.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

// "drive/items/{id}" on an API base. Raises for an empty id.
std::string ItemUrl(const std::string& api_base, const std::string& id);
// "drive/items/{parent id}:/{name}:", the item of that name in the folder.
std::string NamedChildUrl(const std::string& api_base, const std::string& parent_id,
                          const std::string& name);
// The same with a "/" after it, where a file of that name is written.
std::string ChildUrl(const std::string& api_base, const std::string& parent_id,
                     const std::string& name);

// How the host wants a folder's children ordered. An empty or "none" field leaves the order to the
// service.
struct ListingOrder {
  std::string field;
  std::string direction;  // "ascending", or anything else for descending.
};

class OneDriveMetaDataRequest : public AuthenticatedWebRequest {
 public:
  // An item, with its first children when it is a folder; or with `listing`, a page of them alone.
  OneDriveMetaDataRequest(AuthInfoPtr auth, const std::string& api_base, const std::string& id,
                          bool is_folder, bool listing, const ListingOrder& order);
  // A page that a reply linked to.
  OneDriveMetaDataRequest(AuthInfoPtr auth, std::string link);
};

WebResponsePtr<DriveItem> SendOneDriveMetaDataRequest(
    const std::shared_ptr<OneDriveMetaDataRequest>& request);

// The content, by a redirect to an address that needs no token.
class OneDriveFileGetRequest : public DownloadRequest {
 public:
  OneDriveFileGetRequest(AuthInfoPtr auth, const std::string& api_base, const std::string& id,
                         host::TempFile& file, ProgressProc progress);
};

WebResponsePtr<FileData> SendOneDriveFileGetRequest(
    const std::shared_ptr<OneDriveFileGetRequest>& request);

// A GET whose status alone matters, of the address that tells whether an API is still there.
class OneDriveCheckAPIDeprecationRequest : public AuthenticatedWebRequest {
 public:
  OneDriveCheckAPIDeprecationRequest(AuthInfoPtr auth, std::string url);
};

WebResponsePtr<EmptyResponse> RunOneDriveCheckAPIDeprecationRequest(AuthInfoPtr auth,
                                                                    std::string url);

// The personal profile, from Graph or from the legacy profile service.
class UserInfoRequestODP : public AuthenticatedWebRequest {
 public:
  explicit UserInfoRequestODP(AuthInfoPtr auth);
};

WebResponsePtr<UserInfo> ParseOneDriveUserInfoResponse(const HttpReply& reply);
WebResponsePtr<UserInfo> RunUserInfoRequestODP(AuthInfoPtr auth);

class RefreshAccessTokenRequestODP : public FormRequest {
 public:
  RefreshAccessTokenRequestODP(const TPStorageConstants& constants, std::string refresh_token);
};

WebResponsePtr<TokenInfo> SendRefreshAccessTokenRequestODP(
    const std::shared_ptr<RefreshAccessTokenRequestODP>& request);

}  // namespace cirrolink
