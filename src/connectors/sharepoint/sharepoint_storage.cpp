#include "connectors/sharepoint/sharepoint_storage.h"

#include "connectors/common/microsoft.h"
#include "connectors/common/sign_in_settings.h"
#include "connectors/common/tokens.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/sharepoint_constants.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "core/accounts/account_manager.h"
#include "core/storage/settings.h"
#include "host/protected.h"
#include "web/send_request.h"

namespace cirrolink {

SharePointStorageImpl::SharePointStorageImpl()
    : TPStorageBase(std::make_unique<SharePointStorageConstants>()) {}

bool SharePointStorageImpl::IsEnabled() const {
  return IsSwitchedOn("SharePointConnectorEnabled", "ToggleSharePointConnector");
}

void SharePointStorageImpl::SignOutWebSession() {
  OpenLogoutPage(constants(), SharePointLogoutUrl());
}

std::string SharePointStorageImpl::GetApiBaseUri() const { return GraphBaseUrl(); }

StorageResult SharePointStorageImpl::RefreshAccessToken(std::string& access_token,
                                                        host::CabinetView tokens) {
  return host::Protected(StorageResult::Failure, [&] {
    // Tokens that are gone are no refresh token either: the user must sign in again.
    std::string refresh_token = tokens ? StoredRefreshToken(tokens) : std::string();
    if (refresh_token.empty()) return StorageResult::BadRequest;

    const TPStorageConstants& settings = constants();
    Form form =
        RefreshForm(std::move(refresh_token), {settings.GetClientId(), settings.GetClientSecret()});
    form.emplace_back("redirect_uri", settings.GetRedirectUri());
    const auto reply = SendRequest(std::make_shared<FormRequest>(settings.GetRefreshUrl(), form),
                                   ParseTokenResponse);
    return ApplyTokenReply(reply, access_token, tokens, MapSharePointStatus);
  });
}

std::string SharePointStorageImpl::GetWebUrl(const AssetMetadataPtr& metadata) const {
  const SharePointMetadataPtr item = DynamicCastSharePointPersonalAssetMetadata(metadata);
  return item ? item->GetDecodedWebUrl() : std::string();
}

std::string SharePointStorageImpl::GetHomeUrl(const AuthInfoPtr&) const {
  return kSharePointHomeHost.Url();
}

std::vector<std::string> SharePointStorageImpl::GetWebSiteHosts(const AuthInfoPtr& auth) const {
  const StorageAccount* account = auth ? GetAccountManager().FindAccountByAuthInfo(auth) : nullptr;
  std::string site_host = account ? UrlHost(account->site_url) : "";
  if (site_host.empty()) return {};
  // The tenant's documents open on both of its hosts; a site on a host of its own has only that.
  std::vector<std::string> tenant = TenantHostsOf(site_host);
  if (tenant.empty()) tenant.push_back(std::move(site_host));
  return tenant;
}

}  // namespace cirrolink
