// Who signed in, and the tokens of an account.

#include <utility>

#include "connectors/common/tokens.h"
#include "connectors/googledrive/gdrive_constants.h"
#include "connectors/googledrive/gdrive_replies.h"
#include "connectors/googledrive/gdrive_storage.h"
#include "core/accounts/account.h"
#include "core/messages/log.h"
#include "core/text/encoding.h"
#include "host/protected.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

class GDriveHTTPUserInfoRequest final : public AuthenticatedWebRequest {
 public:
  explicit GDriveHTTPUserInfoRequest(AuthInfoPtr auth) : AuthenticatedWebRequest(std::move(auth)) {
    url_ = DriveApiUrl() + "about?fields=maxUploadSize,user(displayName,emailAddress,kind)";
    SetApiHeaders();
  }
};

// The secrets go in the body, where no log of addresses keeps them.
class GDriveRefreshAccessTokenRequest final : public FormRequest {
 public:
  GDriveRefreshAccessTokenRequest(const TPStorageConstants& constants, std::string refresh_token,
                                  host::CabinetView tokens)
      : FormRequest(constants.GetRefreshUrl(),
                    RefreshFormOf(constants, std::move(refresh_token), tokens)) {}

 private:
  static Form RefreshFormOf(const TPStorageConstants& constants, std::string refresh_token,
                            host::CabinetView tokens) {
    OAuthClient client = ClientOfTokens(constants, tokens);
    return {{"client_id", std::move(client.id)},
            {"client_secret", std::move(client.secret)},
            {"refresh_token", std::move(refresh_token)},
            {"grant_type", "refresh_token"}};
  }
};

// Revokes the grant that the token belongs to, refresh token included.
class GDriveRevokeRequest final : public UnAuthenticatedWebRequest {
 public:
  explicit GDriveRevokeRequest(const std::string& token) {
    url_ = kGoogleOAuthHost.Url("/o/oauth2/revoke?token=") + UrlEncode(token);
    SetApiHeaders();
  }
};

}  // namespace

StorageResult GDriveStorageImpl::CreateAccount(const AuthInfoPtr& auth, const AccountRequest&,
                                               std::unique_ptr<StorageAccount>& account) {
  return host::Protected(StorageResult::Failure, [&] {
    const auto reply =
        SendRequest(std::make_shared<GDriveHTTPUserInfoRequest>(auth), ParseDriveUserInfoResponse);
    if (!reply) return StorageResult::Failure;
    if (reply->status != http::kOk) return DriveStatusToStorageError(reply->status);

    const GDriveUserInfo& user = reply->payload;
    account = StorageAccount::Create(auth, {.user_id = user.email_address,
                                            .user_name = user.display_name,
                                            .tooltip = user.email_address});
    return StorageResult::Success;
  });
}

StorageResult GDriveStorageImpl::RefreshAccessToken(std::string& access_token,
                                                    host::CabinetView tokens) {
  WriteLog(LogLevel::kTrace, "Gdrive Access token refresh invoked", "");
  return host::Protected(StorageResult::Failure, [&] {
    // Without one, as after a sign-out, the user must sign in again.
    std::string refresh_token = StoredRefreshToken(tokens);
    if (refresh_token.empty()) return StorageResult::BadRequest;

    const auto reply = SendRequest(std::make_shared<GDriveRefreshAccessTokenRequest>(
                                       constants(), std::move(refresh_token), tokens),
                                   ParseTokenResponse);
    return ApplyTokenReply(reply, access_token, tokens, DriveStatusToStorageError);
  });
}

StorageResult GDriveStorageImpl::RevokeAccess(const AuthInfoPtr& auth) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!auth) return StorageResult::Failure;
    const TokenResult token = auth->GetAccessToken(/*allow_refresh=*/true);
    if (token.result != StorageResult::Success) return token.result;

    const auto reply = SendRequest(std::make_shared<GDriveRevokeRequest>(token.value),
                                   MakeResponse<EmptyResponse>);
    if (!reply) return StorageResult::Failure;
    // Google refuses the revocation of a token whose grant has ended.
    if (reply->status == http::kBadRequest) return StorageResult::Unauthorized;
    if (reply->status != http::kOk) return DriveStatusToStorageError(reply->status);
    return StorageResult::Success;
  });
}

bool GDriveStorageImpl::SharesGrant(const TPStorageAuthInfo& old, const TPStorageAuthInfo& fresh) {
  return host::Protected(true, [&] {
    if (!old.tokens() || !fresh.tokens()) return true;
    return ClientOfTokens(constants(), old.tokens()).id ==
           ClientOfTokens(constants(), fresh.tokens()).id;
  });
}

}  // namespace cirrolink
