#include "connectors/googledrive/gdrive_constants.h"

#include "connectors/common/status_map.h"
#include "core/accounts/sign_in.h"
#include "core/messages/messages.h"
#include "host/cabinet.h"

namespace cirrolink {

std::string DriveApiUrl() { return kGoogleApisHost.Url("/drive/v3/"); }

std::string DriveUploadUrl() { return kGoogleApisHost.Url("/upload/drive/v3/files"); }

std::string GDriveStorageConstants::GetDisplayName() const {
  return "Google " + LoadLocalizedString(MessageId::kAccountLabelDrive);
}

std::string GDriveStorageConstants::GetLocalizedLabel() const {
  return LoadLocalizedString(MessageId::kAccountLabelMyDrive);
}

std::vector<std::string> GDriveStorageConstants::GetServiceHosts() const {
  return {kGoogleApisHost.Read(), "." + kGoogleContentDomain.Read()};
}

std::string GDriveStorageConstants::GetAuthorizeUrl() const {
  return kGoogleOAuthHost.Url("/o/oauth2/auth");
}

std::string GDriveStorageConstants::GetTokenUrl() const {
  return kGoogleApisHost.Url("/oauth2/v4/token");
}

std::string GDriveStorageConstants::GetRedirectUri() const { return RedirectUri(":/gdlogin/?"); }

std::string GDriveStorageConstants::GetClientSecret() const {
  return UseInAppSignIn() ? "" : kGoogleRelayClientSecret.Read();
}

host::Cabinet GDriveStorageConstants::GetSignInParams(host::CabinetView request, bool) const {
  host::Cabinet params = host::MakeCabinet();
  params.PutString("hl", LocaleTagOrEnglish());
  if (const auto hint = AccountLoginHint(*this, request)) params.PutString("login_hint", *hint);
  params.PutString("prompt", "consent");
  params.PutString("scope", kGoogleApisHost.Url("/auth/userinfo.profile") + " " +
                                kGoogleApisHost.Url("/auth/drive"));
  params.PutString("access_type", "offline");
  return params;
}

StorageResult DriveStatusToStorageError(http::Status status) {
  // Unlike the send path's kEndpointGone, which is a Failure here.
  static constexpr StatusRule kRules[] = {{http::kGone, StorageResult::EndpointGone}};
  return MapStatus(kRules, status);
}

StorageResult DriveForbiddenReasonToError(http::Status status, std::string_view reason) {
  if (status != http::kForbidden) return StorageResult::Failure;
  return reason == "storageQuotaExceeded" ? StorageResult::InsufficientStorage
                                          : StorageResult::Forbidden;
}

}  // namespace cirrolink
