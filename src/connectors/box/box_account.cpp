// Box accounts: who signed in, new token pairs, and the end of a grant.

#include "connectors/box/box_account_requests.h"
#include "connectors/box/box_constants.h"
#include "connectors/box/box_status.h"
#include "connectors/box/box_storage.h"
#include "core/accounts/account.h"
#include "host/protected.h"

namespace cirrolink {

StorageResult BoxStorageImpl::CreateAccount(const AuthInfoPtr& auth, const AccountRequest&,
                                            std::unique_ptr<StorageAccount>& account) {
  return host::Protected(StorageResult::Failure, [&] {
    const auto reply = RunBoxUserInfoRequest(auth);
    if (!reply) return StorageResult::Failure;
    // The status is judged before the payload is used, because the parser fills a BoxUserInfo from
    // the body whatever the status: an error reply would otherwise pass for a user with empty
    // fields.
    if (const auto result = MapBoxStatus(reply->status); result != StorageResult::Success) {
      return result;
    }
    const BoxUserInfo& user = reply->payload;
    // The login serves as both the account's id and its tooltip, so a reply without one cannot
    // make an account.
    if (user.login.empty()) return StorageResult::BadRequest;

    // The upload limit goes into the token data of the same `auth` that the account is made from,
    // so it is found later beside the tokens.
    auth->tokens().PutInt64(kMaxUploadSizeKey, user.max_upload_size);
    account = StorageAccount::Create(auth, {.user_id = user.login,
                                            .user_name = user.name,
                                            .tooltip = user.login,
                                            .organization = user.enterprise.name});
    return StorageResult::Success;
  });
}

StorageResult BoxStorageImpl::RefreshAccessToken(std::string& access_token,
                                                 host::CabinetView tokens) {
  return host::Protected(StorageResult::Failure, [&] {
    // An account that has lost its tokens must sign in again, as one without a refresh token does.
    std::string refresh_token = StoredRefreshToken(tokens);
    if (refresh_token.empty()) return StorageResult::BadRequest;

    // The client is picked by the stored tokens, not simply taken from the constants: OAuth binds
    // a refresh token to the client it was issued to, and another client's id and secret would be
    // refused.
    const auto reply =
        SendBoxRefreshAccessTokenRequest(std::make_shared<BoxRefreshAccessTokenRequest>(
            constants(), std::move(refresh_token), ClientOfTokens(constants(), tokens)));
    return ApplyTokenReply(reply, access_token, tokens, MapBoxStatus);
  });
}

StorageResult BoxStorageImpl::RevokeAccess(const AuthInfoPtr& auth) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!auth) return StorageResult::Failure;
    // Refreshing is turned off, as a new token pair would be fetched only to be revoked. Without a
    // token at hand the answer is Failure, and no request is sent.
    const TokenResult token = auth->GetAccessToken(/*allow_refresh=*/false);
    if (token.value.empty()) return StorageResult::Failure;

    const auto reply = SendBoxDisableAccessTokenRequest(
        std::make_shared<BoxDisableAccessTokenRequest>(constants(), token.value));
    if (!reply) return StorageResult::Failure;
    // This check must stay ahead of MapBoxStatus: here a 400 is answered as Unauthorized, whatever
    // the general mapping makes of that status.
    if (reply->status == http::kBadRequest) return StorageResult::Unauthorized;
    return MapBoxStatus(reply->status);
  });
}

}  // namespace cirrolink
