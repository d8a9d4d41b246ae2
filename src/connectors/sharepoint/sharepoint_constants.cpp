#include "connectors/sharepoint/sharepoint_constants.h"

#include "connectors/common/microsoft.h"
#include "connectors/common/sign_in_settings.h"
#include "core/accounts/account_manager.h"

namespace cirrolink {

std::string SharePointLogoutUrl() { return kLegacyLoginHost.Url("/oauth20_logout.srf"); }

std::vector<std::string> SharePointStorageConstants::GetServiceHosts() const {
  return {kGraphHost.Read()};
}

std::string SharePointStorageConstants::GetAuthorizeUrl() const { return IdentityAuthorizeUrl(); }

std::string SharePointStorageConstants::GetTokenUrl() const { return IdentityTokenUrl(); }

std::string SharePointStorageConstants::GetRedirectUri() const {
  return RedirectUri("://splogin/?");
}

host::Cabinet SharePointStorageConstants::GetSignInParams(host::CabinetView request,
                                                          bool /*ask_consent*/) const {
  host::Cabinet params = host::MakeCabinet();
  params.PutString("scope", "offline_access Sites.ReadWrite.All User.Read");
  params.PutString("mkt", UiLocaleOrEnglish());
  params.PutString("prompt", "none");
  params.PutBool("isSharePointConnector", true);
  if (!request) return params;

  // The address that the host asks for comes first, then that of the account it names; a named
  // account that has none gets neither that nor the site.
  if (const auto email = request.GetString("prepopulateEmail")) {
    params.PutString("username", *email);
  } else if (const auto id = request.GetString("accountId");
             id && GetAccountManager().FindAccount(kSharePointKey, *id)) {
    if (const auto hint = AccountLoginHint(*this, request)) params.PutString("username", *hint);
  } else if (const auto site = request.GetString("sharepointSite")) {
    params.PutString("sharepointSite", *site);
  }
  return params;
}

}  // namespace cirrolink
