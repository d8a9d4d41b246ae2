#pragma once

#include <string>
#include <vector>

#include "core/storage/storage_constants.h"

namespace cirrolink {

// Personal Microsoft accounts: the identity platform v2.0 with Graph, or the legacy login service
// with the legacy OneDrive API, as the host's Graph switch says.
class OneDriveStorageConstants : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kOneDriveKey; }
  std::string GetDisplayName() const override { return "OneDrive"; }
  // Both OneDrive connectors report under this name.
  std::string GetConnectorName() const override { return "Connector.OneDrive"; }
  std::vector<std::string> GetServiceHosts() const override;

  std::string GetAuthorizeUrl() const override;
  std::string GetTokenUrl() const override;
  std::string GetRedirectUri() const override;
  std::string GetClientId() const override;
  host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const override;

  std::string GetLogoutUrl() const;
};

// Work and school accounts: the identity platform v2.0 with scopes, or its v1 endpoints with a
// resource, as the host's business switch says.
class OneDriveBusinessStorageConstants : public OneDriveStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kOneDriveBusinessKey; }
  std::vector<std::string> GetServiceHosts() const override;

  std::string GetAuthorizeUrl() const override;
  std::string GetTokenUrl() const override;
  std::string GetRedirectUri() const override;
  std::string GetClientId() const override;
  host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const override;
  host::Cabinet GetTokenParams() const override;
};

// What a business sign-in asks for in the v2 generation.
inline constexpr char kBusinessScopes[] = "Files.Read.All Files.ReadWrite User.Read offline_access";

}  // namespace cirrolink
