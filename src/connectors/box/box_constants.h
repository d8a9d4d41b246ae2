// Box's endpoints and OAuth clients.

#pragma once

#include <string>
#include <vector>

#include "core/storage/settings.h"
#include "core/storage/storage_constants.h"

namespace cirrolink {

inline constexpr Setting kBoxApiHost = {"BoxApiHost", "api.box.com"};
inline constexpr Setting kBoxUploadHost = {"BoxUploadHost", "upload.box.com"};
inline constexpr Setting kBoxSignInHost = {"BoxSignInHost", "account.box.com"};
inline constexpr Setting kBoxWebSite = {"BoxWebSite", "app.box.com"};
// Where shared links lead besides the web site: "https://www.box.com/s/…", while the web site is
// Box's own, the setting's fallback or a company's site below it.
inline constexpr const char* kBoxSharedLinkHosts[] = {"www.box.com", "cloud.box.com"};

// Where an account's token data keeps the largest file that Box takes from the user, in bytes.
inline constexpr char kMaxUploadSizeKey[] = "max_upload_size";

// "https://" and the API host, without a slash at the end.
std::string BoxApiUrl();

class BoxStorageConstants : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kBoxKey; }
  std::string GetDisplayName() const override { return "Box"; }
  std::string GetConnectorName() const override { return "Connector.Box"; }
  std::vector<std::string> GetServiceHosts() const override;

  // Box's sign-in takes no PKCE.
  bool UsesPkce() const override { return false; }
  std::string GetAuthorizeUrl() const override;
  std::string GetTokenUrl() const override;
  std::string GetRedirectUri() const override;
  std::string GetClientId() const override;
  std::string GetClientSecret() const override;
  std::string GetLegacyClientId() const override;
  std::string GetLegacyClientSecret() const override;

  // "bcp47", and "box_login" when the request names the user.
  host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const override;
};

}  // namespace cirrolink
