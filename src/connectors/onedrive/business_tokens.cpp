#include <optional>
#include <utility>

#include "connectors/onedrive/business_storage.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/accounts/account_manager.h"
#include "core/automation/test_report.h"
#include "host/application.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr char kResourceKey[] = "resource";
constexpr char kScopeKey[] = "scope";
constexpr char kRefreshReport[] = "ReportNewAccessTokenOneDriveBusinessConnector";

// What a token reply says, in the form in which the account keeps it. The expiry is always
// written: a reply without one leaves the token due for renewal at once.
void PutTokenInfo(host::CabinetView tokens, const TokenInfo& info) {
  if (info.expires_in.value_or(0) > 0) {
    PutTokenExpiry(tokens, *info.expires_in);
  } else {
    tokens.PutText(kExpiresInKey, "");
    tokens.PutText(kExpiresAtKey, "");
  }
  if (!info.refresh_token.empty()) tokens.PutText(kRefreshTokenKey, info.refresh_token);
  if (!info.resource.empty()) tokens.PutString(kResourceKey, info.resource);
  if (!info.scope.empty()) tokens.PutText(kScopeKey, info.scope);
}

// Where the account keeps it: not in a copy that was made for one request. False for an account
// that was unlinked meanwhile, which serves no request.
bool StoreIfAccountsOwn(const AuthInfoPtr& auth) {
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  return !account || account->auth != auth || GetAccountManager().StoreAgain(*account);
}

}  // namespace

std::string FilterDefaultScopes(std::string_view scopes) {
  constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";
  std::string kept;
  while (!scopes.empty()) {
    const std::size_t start = scopes.find_first_not_of(kWhiteSpace);
    if (start == std::string_view::npos) break;
    scopes.remove_prefix(start);
    const std::string_view word = scopes.substr(0, scopes.find_first_of(kWhiteSpace));
    scopes.remove_prefix(word.size());
    if (word.ends_with("/.default")) continue;
    if (!kept.empty()) kept += ' ';
    kept += word;
  }
  return kept;
}

StorageResult OneDriveBusinessStorageImpl::RefreshAccessToken(std::string& access_token,
                                                              host::CabinetView tokens) {
  return host::Protected(StorageResult::Failure, [&] {
    std::optional<QBTestReport> report;
    if (host::IsAutomationModeOn()) report.emplace(kRefreshReport);

    std::string refresh_token = StoredRefreshToken(tokens);
    if (refresh_token.empty()) {
      if (report) report->PutString("RefreshToken", "could not obtain refresh token");
      return StorageResult::BadRequest;
    }

    std::string resource = tokens.GetStringOrText(kResourceKey).value_or("");
    if (!resource.empty()) {
      if (report) report->PutString("Resource", resource);
    } else {
      resource =
          tokens.GetCabinet("servicesResponse").GetStringOrText("serviceResourceId").value_or("");
    }
    std::string target = onedrive::UsesBusinessV2()
                             ? FilterDefaultScopes(tokens.GetStringOrText(kScopeKey).value_or(""))
                             : std::move(resource);

    const auto reply =
        SendRefreshAccessTokenRequestODB(std::make_shared<RefreshAccessTokenRequestODB>(
            constants(), std::move(refresh_token), std::move(target)));
    StorageResult result = StorageResult::Failure;
    if (!reply) {
      if (report) report->PutNull("Token Response is null");
    } else if (reply->status == http::kOk) {
      // Without a new token the account would keep the one about to expire, under a new expiry.
      if (!reply->payload.access_token.empty()) {
        access_token = reply->payload.access_token;
        PutTokenInfo(tokens, reply->payload);
        result = StorageResult::Success;
      }
    } else if (reply->status == http::kBadRequest) {
      result = StorageResult::Unauthorized;
    } else {
      result = MapOneDriveStatus(nullptr, reply->status);
    }
    if (report)
      report->PutString("state", result == StorageResult::Success ? "success" : "failure");
    return result;
  });
}

StorageResult OneDriveBusinessStorageImpl::GetTokenForResource(const AuthInfoPtr& auth,
                                                               std::string_view resource) {
  return host::Protected(StorageResult::Failure, [&] {
    if (!auth || resource.empty()) return StorageResult::BadRequest;
    if (!auth->tokens()) return StorageResult::Failure;
    if (auth->tokens().GetStringOrText(kResourceKey) == resource &&
        auth->GetAccessToken(/*allow_refresh=*/true).result == StorageResult::Success) {
      return StorageResult::NotModified;
    }

    std::string refresh_token = StoredRefreshToken(auth->tokens());
    if (refresh_token.empty()) return StorageResult::Failure;
    const auto reply =
        SendRefreshAccessTokenRequestODB(std::make_shared<RefreshAccessTokenRequestODB>(
            constants(), std::move(refresh_token), std::string(resource)));
    if (!reply) return StorageResult::Failure;
    if (reply->status == http::kBadRequest) return StorageResult::Unauthorized;
    if (reply->status != http::kOk) return MapOneDriveStatus(auth, reply->status);
    // The token held is for another resource: the account must not take it for this one.
    if (reply->payload.access_token.empty()) return StorageResult::Failure;

    TokenInfo info = reply->payload;
    if (info.resource.empty()) info.resource = resource;
    // The request may have cleared the tokens of an account that was signed out meanwhile.
    const host::CabinetView tokens = auth->tokens();
    if (!tokens) return StorageResult::Failure;
    auth->SetAccessToken(info.access_token);
    PutTokenInfo(tokens, info);
    return StoreIfAccountsOwn(auth) ? StorageResult::Success : StorageResult::Unauthorized;
  });
}

bool OneDriveBusinessStorageImpl::NeedsResourceToken(const AuthInfoPtr& auth) const {
  if (!auth) return false;
  return host::Protected(true, [&] {
    const host::CabinetView tokens = auth->tokens();
    if (!tokens) return true;
    return tokens.GetStringOrText(kResourceKey) != GraphDefaultScope() ||
           onedrive::ChecksBusinessResource();
  });
}

}  // namespace cirrolink
