/*
 * Builds the requests around a Box account and pairs each with the parser for its reply. The user
 * query is sent with the account's authorization, while the refresh and the revocation are forms
 * that carry the client's credentials in their fields. The sending functions hand back the status
 * along with the payload and leave it to the caller to judge.
 */
#include "connectors/box/box_account_requests.h"

#include <utility>

#include "connectors/box/box_constants.h"

namespace cirrolink {

BoxUserInfoRequest::BoxUserInfoRequest(AuthInfoPtr auth)
    : AuthenticatedWebRequest(std::move(auth)) {
  // Box sends the fields named in this list, so a field that the parser is to read must be added
  // here too; otherwise it stays empty in the reply.
  url_ = BoxApiUrl() +
         "/2.0/users/me?fields="
         "type,id,name,login,created_at,modified_at,language,timezone,space_amount,space_used,"
         "max_upload_size,status,job_title,phone,address,avatar_url,enterprise";
  SetApiHeaders();
}

WebResponsePtr<BoxUserInfo> ParseBoxUserInfoResponse(const HttpReply& reply) {
  return ParseJsonResponse<BoxUserInfo>(reply, [](const JSONValue& json) {
    BoxUserInfo user = ReadUserInfo(json);
    // These two assignments replace whatever ReadUserInfo put into name and login, so the
    // top-level keys of Box's reply decide. They must come after it.
    user.name = JsonText(json, "[name]");
    user.login = JsonText(json, "[login]");
    return user;
  });
}

WebResponsePtr<BoxUserInfo> RunBoxUserInfoRequest(const AuthInfoPtr& auth) {
  return SendRequest(std::make_shared<BoxUserInfoRequest>(auth), ParseBoxUserInfoResponse);
}

BoxRefreshAccessTokenRequest::BoxRefreshAccessTokenRequest(const TPStorageConstants& constants,
                                                           std::string refresh_token,
                                                           OAuthClient client)
    : FormRequest(constants.GetRefreshUrl(),
                  RefreshForm(std::move(refresh_token), std::move(client))) {}

WebResponsePtr<TokenInfo> SendBoxRefreshAccessTokenRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseTokenResponse);
}

BoxDisableAccessTokenRequest::BoxDisableAccessTokenRequest(const TPStorageConstants& constants,
                                                           std::string access_token)
    : FormRequest(BoxApiUrl() + "/oauth2/revoke", {{"client_id", constants.GetClientId()},
                                                   {"client_secret", constants.GetClientSecret()},
                                                   {"token", std::move(access_token)}}) {}

WebResponsePtr<EmptyResponse> SendBoxDisableAccessTokenRequest(const WebRequestPtr& request) {
  // The body is not parsed: RevokeAccess needs the status alone.
  return SendRequest(request, MakeResponse<EmptyResponse>);
}

}  // namespace cirrolink
