/*
 * Holds the tokens of one account, renews them through the account's connector and converts them
 * to and from their stored form. GetAccessToken is the way in for requests: it may run Refresh
 * first, which updates the tokens in place and has the account manager store the account again.
 */
#include "core/storage/auth_info.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "platform/platform.h"

namespace cirrolink {
namespace {

constexpr char kAccessTokenKey[] = "accessToken";

}  // namespace

TPStorageAuthInfo::TPStorageAuthInfo(std::string connector_key, std::string access_token,
                                     host::Cabinet tokens, std::string scope)
    : connector_key_(std::move(connector_key)),
      access_token_(std::move(access_token)),
      tokens_(std::move(tokens)),
      scope_(std::move(scope)) {
  // Checks the member, because the parameter has been moved from.
  host::Require(!connector_key_.empty());
}

TPStorageAuthInfo::TPStorageAuthInfo(const TPStorageAuthInfo& other)
    : connector_key_(other.connector_key_),
      access_token_(other.access_token_),
      tokens_(host::Duplicate(other.tokens_)),
      scope_(other.scope_),
      user_id_(other.user_id_) {}

host::Cabinet TPStorageAuthInfo::ToCabinet() const {
  if (IsEmpty()) return {};
  host::Cabinet stored = tokens_ ? host::Duplicate(tokens_) : host::MakeCabinet();
  // Written after the duplicate is made, so the current token replaces an older one that the
  // cabinet may still hold from FromCabinet.
  if (!access_token_.empty()) stored.PutText(kAccessTokenKey, access_token_);
  return stored;
}

AuthInfoPtr TPStorageAuthInfo::FromCabinet(host::CabinetView stored, std::string connector_key) {
  host::Require(stored.get());
  return std::make_shared<TPStorageAuthInfo>(std::move(connector_key),
                                             stored.GetText(kAccessTokenKey).value_or(""),
                                             host::Duplicate(stored));
}

// Without `allow_refresh` the held token is returned as it is, even if it is about to expire. A
// failed refresh is passed on, and no token goes with it.
TokenResult TPStorageAuthInfo::GetAccessToken(bool allow_refresh) {
  if (allow_refresh) {
    if (const StorageResult result = Refresh(); result != StorageResult::Success) return {result};
  }
  if (access_token_.empty()) return {StorageResult::Unauthorized};
  return {StorageResult::Success, access_token_};
}

StorageResult TPStorageAuthInfo::Refresh() {
  TPStorageBase* connector = FindStorage(connector_key_);
  // Success here means only that there was nothing to renew. If the connector is missing and the
  // token is empty, GetAccessToken still answers Unauthorized.
  if (!connector || !(access_token_.empty() || connector->IsTokenExpiring(*this))) {
    return StorageResult::Success;
  }

  const StorageResult result = connector->RefreshAccessToken(access_token_, tokens_);
  // Callers get the same answer for a refresh that the service rejects as for a missing token.
  if (result == StorageResult::BadRequest) return StorageResult::Unauthorized;
  if (result != StorageResult::Success) return result;

  // At once: the old refresh token may be spent now.
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(*this);
  // One that no account has taken yet is that of a sign-in, which stores it when it ends.
  if (!account) return user_id_.empty() ? StorageResult::Success : StorageResult::Unauthorized;
  // One that was unlinked meanwhile serves no request, in a copy made for one either.
  if (!GetAccountManager().StoreAgain(*account)) {
    Clear();
    return StorageResult::Unauthorized;
  }
  return StorageResult::Success;
}

void TPStorageAuthInfo::Clear() {
  access_token_.clear();
  tokens_ = {};
}

void PutTokenExpiry(host::CabinetView tokens, std::int64_t seconds) {
  const std::int64_t now = platform::Now();
  // Caps the lifetime so that the sum below cannot overflow. With now at 1000, 3600 seconds give
  // "expiresAt" 4600; a huge value gives the largest 64-bit number. "expiresIn" keeps the number
  // as it came.
  const std::int64_t lifetime = std::min(seconds, std::numeric_limits<std::int64_t>::max() - now);
  tokens.PutText(kExpiresInKey, std::to_string(seconds));
  tokens.PutText(kExpiresAtKey, std::to_string(now + lifetime));
}

}  // namespace cirrolink
