// The names, endpoints and sign-in settings of the SharePoint connector.

#pragma once

#include <string>
#include <vector>

#include "core/storage/settings.h"
#include "core/storage/storage_constants.h"

namespace cirrolink {

inline constexpr Setting kSharePointClientId = {"SharePointClientId"};
// Where GetHomeUrl points a user: the service's own page.
inline constexpr Setting kSharePointHomeHost = {"SharePointHomeHost", "products.office.com"};

// The Microsoft account's logout page, which ends the browser session.
std::string SharePointLogoutUrl();

class SharePointStorageConstants final : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kSharePointKey; }
  std::string GetDisplayName() const override { return "SharePoint"; }
  std::string GetConnectorName() const override { return "Connector.SharePoint"; }
  std::vector<std::string> GetServiceHosts() const override;

  std::string GetAuthorizeUrl() const override;
  std::string GetTokenUrl() const override;
  std::string GetRedirectUri() const override;
  // One client for every sign-in mode and both editions, without a secret.
  std::string GetClientId() const override { return kSharePointClientId.Read(); }

  // "scope", "mkt", "prompt" and "isSharePointConnector", and then either the address to fill in
  // on the sign-in page or the site that the user asked for.
  host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const override;
};

}  // namespace cirrolink
