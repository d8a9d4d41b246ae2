// The requests around a Box account: who the user is, a new token pair, and the end of the grant.

#pragma once

#include <string>

#include "connectors/common/tokens.h"
#include "connectors/common/user_info.h"
#include "web/send_request.h"

namespace cirrolink {

using BoxUserInfo = UserInfo;

class BoxUserInfoRequest : public AuthenticatedWebRequest {
 public:
  explicit BoxUserInfoRequest(AuthInfoPtr auth);
};

// Whatever the status, what the body holds of the user.
WebResponsePtr<BoxUserInfo> ParseBoxUserInfoResponse(const HttpReply& reply);
WebResponsePtr<BoxUserInfo> RunBoxUserInfoRequest(const AuthInfoPtr& auth);

class BoxRefreshAccessTokenRequest : public FormRequest {
 public:
  BoxRefreshAccessTokenRequest(const TPStorageConstants& constants, std::string refresh_token,
                               OAuthClient client);
};

WebResponsePtr<TokenInfo> SendBoxRefreshAccessTokenRequest(const WebRequestPtr& request);

// Ends the grant that `access_token` belongs to, its refresh token included.
class BoxDisableAccessTokenRequest : public FormRequest {
 public:
  BoxDisableAccessTokenRequest(const TPStorageConstants& constants, std::string access_token);
};

WebResponsePtr<EmptyResponse> SendBoxDisableAccessTokenRequest(const WebRequestPtr& request);

}  // namespace cirrolink
