#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cabinet.h"

namespace cirrolink {

// The keys that accounts, paths and cache folders are stored under.
inline constexpr char kBoxKey[] = "box";
inline constexpr char kGoogleDriveKey[] = "googleDrive";
inline constexpr char kOneDriveKey[] = "onedrive";
inline constexpr char kOneDriveBusinessKey[] = "onedrivebusiness";
inline constexpr char kSharePointKey[] = "sharepoint";

// A service's names, endpoints and OAuth clients. Those that depend on a setting, the sign-in mode
// or a switch of the host are worked out at every call. Any operation may raise.
class TPStorageConstants {
 public:
  virtual ~TPStorageConstants() = default;

  virtual std::string GetConnectorKey() const = 0;
  virtual std::string GetDisplayName() const = 0;
  // The name for analytics, such as "Connector.Box".
  virtual std::string GetConnectorName() const = 0;
  // What a personal account is called in its label.
  virtual std::string GetLocalizedLabel() const;
  std::uint32_t GetRegistrationFlag() const { return 1; }

  // The hosts that every account of the connector sends its access token to, in the form that
  // IsAddressOn takes.
  virtual std::vector<std::string> GetServiceHosts() const = 0;

  virtual bool UsesOAuthSignIn() const { return true; }
  // Whether the in-app sign-in uses PKCE.
  virtual bool UsesPkce() const { return true; }
  virtual std::string GetAuthorizeUrl() const = 0;
  virtual std::string GetTokenUrl() const = 0;
  virtual std::string GetRefreshUrl() const { return GetTokenUrl(); }
  virtual std::string GetRedirectUri() const = 0;
  // The client of the current sign-in mode, and that of the sign-in through the redirect relay.
  virtual std::string GetClientId() const = 0;
  virtual std::string GetClientSecret() const { return {}; }
  virtual std::string GetLegacyClientId() const { return {}; }
  virtual std::string GetLegacyClientSecret() const { return {}; }
  std::string GetAppParameter() const { return "velmora"; }

  // Further parameters of the authorize request and of the token request; null for none.
  // `request` is what the host passed when it asked for the account, and may be null.
  virtual host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const = 0;
  virtual host::Cabinet GetTokenParams() const { return {}; }
};

}  // namespace cirrolink
