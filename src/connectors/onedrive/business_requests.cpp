#include "connectors/onedrive/business_requests.h"

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/common/user_info.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

void SetGraphUrl(std::string& url, const char* path) { url = GraphBaseUrl() + path; }

Form RefreshFormODB(const TPStorageConstants& constants, std::string refresh_token,
                    std::string target) {
  Form form =
      RefreshForm(std::move(refresh_token), {constants.GetClientId(), constants.GetClientSecret()});
  form.emplace_back("redirect_uri", constants.GetRedirectUri());
  if (!target.empty()) {
    form.emplace_back(onedrive::UsesBusinessV2() ? "scope" : "resource", std::move(target));
  }
  return form;
}

}  // namespace

ODBusinessGraphEndPoint::ODBusinessGraphEndPoint(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  SetGraphUrl(url_, "me/drive/sharepointids/siteurl");
}

WebResponsePtr<GraphEndpointInfo> ParseGraphEndpointInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<GraphEndpointInfo>(reply, [](const JSONValue& json) {
    const std::string site = JsonText(json, "[value]");
    if (site.empty()) return GraphEndpointInfo();
    const std::size_t personal = site.find("/personal");
    return GraphEndpointInfo{site + "/_api/v2.0/me",
                             personal == std::string::npos ? "" : site.substr(0, personal)};
  });
}

WebResponsePtr<GraphEndpointInfo> RunODBusinessGraphEndPoint(AuthInfoPtr auth) {
  return SendRequest(std::make_shared<ODBusinessGraphEndPoint>(std::move(auth)),
                     ParseGraphEndpointInfoResponse);
}

UserInfoGraphRequestODB::UserInfoGraphRequestODB(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  SetGraphUrl(url_, "me");
}

WebResponsePtr<ODBusinessUserInfo> ParseODBUserInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<ODBusinessUserInfo>(reply, [](const JSONValue& json) {
    return ODBusinessUserInfo{JsonText(json, "[id]"), JsonText(json, "[displayName]"),
                              GraphUserAddress(json)};
  });
}

WebResponsePtr<ODBusinessUserInfo> SendUserInfoGraphRequestODB(
    const std::shared_ptr<UserInfoGraphRequestODB>& request) {
  return SendRequest(request, ParseODBUserInfoResponse);
}

OrgInfoGraphRequestODB::OrgInfoGraphRequestODB(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  SetGraphUrl(url_, "organization?$select=displayName");
}

WebResponsePtr<ODBusinessOrgInfo> ParseODBOrgInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<ODBusinessOrgInfo>(reply, [](const JSONValue& json) {
    return ODBusinessOrgInfo{JsonText(json, "[value][0][displayName]")};
  });
}

WebResponsePtr<ODBusinessOrgInfo> SendOrgInfoGraphRequestODB(
    const std::shared_ptr<OrgInfoGraphRequestODB>& request) {
  return SendRequest(request, ParseODBOrgInfoResponse);
}

DriveGraphRequestODB::DriveGraphRequestODB(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  SetGraphUrl(url_, "me/drive");
}

WebResponsePtr<ODBusinessDriveInfo> ParseODBDriveInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<ODBusinessDriveInfo>(
      reply, [](const JSONValue& json) { return ODBusinessDriveInfo{JsonText(json, "[webUrl]")}; });
}

WebResponsePtr<ODBusinessDriveInfo> SendDriveGraphRequestODB(
    const std::shared_ptr<DriveGraphRequestODB>& request) {
  return SendRequest(request, ParseODBDriveInfoResponse);
}

ODBSharedFileMetadataRequest::ODBSharedFileMetadataRequest(AuthInfoPtr auth,
                                                           std::string_view file_url)
    : AuthenticatedWebRequest(std::move(auth)) {
  host::Require(!file_url.empty());
  url_ = GraphBaseUrl() + "shares/" + MakeSharingId(file_url) + "/driveItem/permissions";
  SetApiHeaders(kJsonType);
}

WebResponsePtr<ODBSharedFileMetadata> ParseODBSharedFileMetadataResponse(const HttpReply& reply) {
  return ParseJsonResponse<ODBSharedFileMetadata>(reply, [](const JSONValue& json) {
    ODBSharedFileMetadata shared;
    for (const JSONValue& permission : GetJsonArray(json, "[value]")) {
      for (const char* key : {"[grantedTo]", "[grantedToIdentities]", "[link]"}) {
        shared.has_permissions = shared.has_permissions || FindJsonValue(permission, key);
      }
    }
    return shared;
  });
}

WebResponsePtr<ODBSharedFileMetadata> SendODBSharedFileMetadataRequest(
    const std::shared_ptr<ODBSharedFileMetadataRequest>& request) {
  return SendRequest(request, ParseODBSharedFileMetadataResponse);
}

RefreshAccessTokenRequestODB::RefreshAccessTokenRequestODB(const TPStorageConstants& constants,
                                                           std::string refresh_token,
                                                           std::string target)
    : FormRequest(constants.GetRefreshUrl(),
                  RefreshFormODB(constants, std::move(refresh_token), std::move(target))) {}

WebResponsePtr<TokenInfo> SendRefreshAccessTokenRequestODB(
    const std::shared_ptr<RefreshAccessTokenRequestODB>& request) {
  return SendRequest(request, ParseTokenResponse);
}

}  // namespace cirrolink
