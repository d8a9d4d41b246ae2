// Google Drive's names, addresses, OAuth clients and status maps.

#pragma once

#include <string>
#include <vector>

#include "connectors/common/sign_in_settings.h"
#include "core/storage/settings.h"
#include "core/storage/storage_constants.h"
#include "core/storage/storage_result.h"
#include "web/http_status.h"

namespace cirrolink {

// The APIs host carries the Drive API, its uploads, the token endpoint and the scopes; the OAuth
// host the sign-in page and the revocation. Content may come from the content domain.
inline constexpr Setting kGoogleApisHost = {"GoogleApisHost", "www.googleapis.com"};
inline constexpr Setting kGoogleOAuthHost = {"GoogleOAuthHost", "accounts.google.com"};
inline constexpr Setting kGoogleContentDomain = {"GoogleContentDomain", "googleusercontent.com"};
inline constexpr Setting kGoogleDriveWebHost = {"GoogleDriveWebHost", "drive.google.com"};

inline constexpr SettingByMode kGoogleClientIds = {
    {"GoogleClientId"}, {"GoogleFreeClientId"}, {"GoogleRelayClientId"}};
// Only the relay's client has a secret.
inline constexpr Setting kGoogleRelayClientSecret = {"GoogleRelayClientSecret"};

// Both end in "/" and "/files" respectively.
std::string DriveApiUrl();
std::string DriveUploadUrl();

class GDriveStorageConstants final : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return kGoogleDriveKey; }
  // "Google Drive", in the host's language.
  std::string GetDisplayName() const override;
  std::string GetConnectorName() const override { return "Connector.GoogleDrive"; }
  std::string GetLocalizedLabel() const override;
  std::vector<std::string> GetServiceHosts() const override;

  std::string GetAuthorizeUrl() const override;
  std::string GetTokenUrl() const override;
  std::string GetRedirectUri() const override;
  std::string GetClientId() const override { return kGoogleClientIds.Read(); }
  std::string GetClientSecret() const override;
  std::string GetLegacyClientId() const override { return kGoogleClientIds.relay.Read(); }
  std::string GetLegacyClientSecret() const override { return kGoogleRelayClientSecret.Read(); }

  // "hl", "login_hint" for an account that the request names, "prompt", "scope", "access_type".
  host::Cabinet GetSignInParams(host::CabinetView request, bool ask_consent) const override;
};

StorageResult DriveStatusToStorageError(http::Status status);
// For a refusal that gives a reason: a full drive, or else Forbidden. Failure for another status.
StorageResult DriveForbiddenReasonToError(http::Status status, std::string_view reason);

}  // namespace cirrolink
