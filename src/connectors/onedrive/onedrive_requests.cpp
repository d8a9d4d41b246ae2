/*
 * Builds the item addresses and the web requests of the OneDrive connectors, and pairs each
 * request with the parser of its reply. Callers pass an API base, which ItemUrl extends to an
 * item; the other item addresses are built on top of that. The send functions return a pointer
 * that callers test for null before they look at the status, and they read the payload after a
 * success status.
 */
#include "connectors/onedrive/onedrive_requests.h"

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

// Translates the host's sort names to the service's: "modified" and "date" become
// "lastModifiedDateTime", while a field such as "name" passes unchanged.
std::string OrderField(const std::string& field) {
  return field == "modified" || field == "date" ? "lastModifiedDateTime" : field;
}

// The constants are read through virtual methods, so a business connector refreshes with its own
// client id and redirect address.
Form RefreshFormODP(const TPStorageConstants& constants, std::string refresh_token) {
  Form form =
      RefreshForm(std::move(refresh_token), {constants.GetClientId(), constants.GetClientSecret()});
  form.emplace_back("redirect_uri", constants.GetRedirectUri());
  return form;
}

}  // namespace

std::string ItemUrl(const std::string& api_base, const std::string& id) {
  host::Require(!id.empty());
  // GetApiBaseUri of the personal connector gives bases without a final slash, so "…/v1.0" and the
  // id "A1" become "…/v1.0/drive/items/A1".
  return WithSlash(api_base) + "drive/items/" + EncodeId(id);
}

std::string NamedChildUrl(const std::string& api_base, const std::string& parent_id,
                          const std::string& name) {
  host::Require(!name.empty());
  // The colons switch from addressing by id to addressing by path and back again. That is why the
  // name has to be encoded: a reserved character left in it would change how the address is read.
  return ItemUrl(api_base, parent_id) + ":/" + EncodeName(name) + ":";
}

std::string ChildUrl(const std::string& api_base, const std::string& parent_id,
                     const std::string& name) {
  // An action can follow directly: for "a.txt" in folder "P", adding "content" gives
  // "…/drive/items/P:/a.txt:/content".
  return NamedChildUrl(api_base, parent_id, name) + "/";
}

OneDriveMetaDataRequest::OneDriveMetaDataRequest(AuthInfoPtr auth, const std::string& api_base,
                                                 const std::string& id, bool is_folder,
                                                 bool listing, const ListingOrder& order)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ = ItemUrl(api_base, id);
  SetApiHeaders();
  // A file has no children, so `listing` and `order` do not matter for it.
  if (!is_folder) return;
  if (!listing) {
    // Without the "$", Graph gives the first page of children and no link to the rest.
    url_ += "?$expand=children";
  } else if (order.field.empty() || order.field == "none") {
    url_ += "/children";
  } else {
    // Field "date" with direction "ascending" gives "?$orderby=lastModifiedDateTime%20asc". The
    // separating space is written as "%20" by hand because it stands outside the encoded field.
    url_ += "/children?$orderby=" + UrlEncode(OrderField(order.field)) + "%20" +
            (order.direction == "ascending" ? "asc" : "desc");
  }
}

OneDriveMetaDataRequest::OneDriveMetaDataRequest(AuthInfoPtr auth, std::string link)
    : AuthenticatedWebRequest(std::move(auth)) {
  // The address is used exactly as given. A paging link already carries its own query, so nothing
  // may be appended to it. CheckFileAt also comes this way, with an address by name.
  url_ = std::move(link);
  SetApiHeaders();
}

WebResponsePtr<DriveItem> SendOneDriveMetaDataRequest(
    const std::shared_ptr<OneDriveMetaDataRequest>& request) {
  return SendRequest(request, ParseDriveItemResponse);
}

OneDriveFileGetRequest::OneDriveFileGetRequest(AuthInfoPtr auth, const std::string& api_base,
                                               const std::string& id, host::TempFile& file,
                                               ProgressProc progress)
    : DownloadRequest(std::move(auth), ItemUrl(api_base, id) + "/content", file,
                      std::move(progress)) {
  // Meant for the host: it must not hand the redirect's address back instead of the content.
  if (onedrive::UsesGraph()) headers_["removeRedirectURLHeaders"] = "0";
}

WebResponsePtr<FileData> SendOneDriveFileGetRequest(
    const std::shared_ptr<OneDriveFileGetRequest>& request) {
  return SendRequest(request, ParseFileDataResponse);
}

OneDriveCheckAPIDeprecationRequest::OneDriveCheckAPIDeprecationRequest(AuthInfoPtr auth,
                                                                       std::string url)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ = std::move(url);
}

WebResponsePtr<EmptyResponse> RunOneDriveCheckAPIDeprecationRequest(AuthInfoPtr auth,
                                                                    std::string url) {
  // The body is not parsed, so the caller can judge the probe by its status whatever text comes
  // with it.
  return SendRequest(
      std::make_shared<OneDriveCheckAPIDeprecationRequest>(std::move(auth), std::move(url)),
      MakeResponse<EmptyResponse>);
}

UserInfoRequestODP::UserInfoRequestODP(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  url_ =
      onedrive::UsesGraph() ? GraphBaseUrl() + "me" : onedrive::kLegacyProfileHost.Url("/v5.0/me");
}

// Accepts either service's profile by trying the legacy names first and then Graph's, without
// asking the switch. A change of the switch between request and reply therefore does no harm. The
// login may still end up empty, which CreateAccount turns into BadRequest.
WebResponsePtr<UserInfo> ParseOneDriveUserInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<UserInfo>(reply, [](const JSONValue& json) {
    UserInfo user = ReadUserInfo(json);
    // The legacy service's names, or else Graph's.
    user.name = JsonText(json, "[name]");
    if (user.name.empty()) user.name = JsonText(json, "[displayName]");
    user.login = JsonText(json, "[emails][account]");
    if (user.login.empty()) user.login = GraphUserAddress(json);
    return user;
  });
}

WebResponsePtr<UserInfo> RunUserInfoRequestODP(AuthInfoPtr auth) {
  return SendRequest(std::make_shared<UserInfoRequestODP>(std::move(auth)),
                     ParseOneDriveUserInfoResponse);
}

RefreshAccessTokenRequestODP::RefreshAccessTokenRequestODP(const TPStorageConstants& constants,
                                                           std::string refresh_token)
    : FormRequest(constants.GetRefreshUrl(), RefreshFormODP(constants, std::move(refresh_token))) {}

WebResponsePtr<TokenInfo> SendRefreshAccessTokenRequestODP(
    const std::shared_ptr<RefreshAccessTokenRequestODP>& request) {
  return SendRequest(request, ParseTokenResponse);
}

}  // namespace cirrolink
