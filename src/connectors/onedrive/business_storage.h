#pragma once

#include <string>
#include <string_view>

#include "connectors/onedrive/business_requests.h"
#include "connectors/onedrive/onedrive_storage.h"

namespace cirrolink {

// OneDrive for Business. The user's drive is on the tenant's own host, or behind Graph, as tenant
// discovery found at sign-in; and the account holds a token for one resource at a time.
//
// What the account learns is kept in its token cabinet, under these keys:
//   "servicesResponse"  {"serviceEndpointUri", "serviceResourceId"}, found at sign-in
//   "files_baseUri"     the API base of the drive
//   "tenant"            the tenant's name, the first label of its hosts
//   "driveWebHost"      the host of the drive's address in a browser, learned when first needed
//                       by an account whose sign-in found no tenant
//   "resource"          what the access token is for
//   "scope"             what the service granted
class OneDriveBusinessStorageImpl final : public OneDriveStorageImpl {
 public:
  OneDriveBusinessStorageImpl();

  void SignOutWebSession() override {}

  StorageResult CreateAccount(const AuthInfoPtr& auth, const AccountRequest& request,
                              std::unique_ptr<StorageAccount>& account) override;
  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override;
  // Graph's, and the two hosts of the account's own tenant: another tenant's are someone else's.
  std::vector<std::string> GetServiceHosts(const AuthInfoPtr& auth) const override;
  // The two hosts of the account's own tenant, where its documents open in a browser. An account
  // whose sign-in found no tenant asks Graph where its drive opens, once. May raise.
  std::vector<std::string> GetWebSiteHosts(const AuthInfoPtr& auth) const override;
  // Only a tenant's own API is probed, and only "not found" means that it is gone.
  bool IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) override;

  // The names that business drives refuse: those of every drive, "#", "%", and a leading "." or
  // "~". Existing items may have such names all the same.
  bool IsFileNameValid(std::string_view name) const override;
  std::string_view GetExtraInvalidNameChars() const override { return "#%"; }
  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override;
  std::string GetHomeUrl(const AuthInfoPtr& auth) const override;

  bool GetSharedFileMetadata(const AuthInfoPtr& auth, std::string_view url) override;
  bool NeedsResourceToken(const AuthInfoPtr& auth) const override;
  StorageResult GetTokenForResource(const AuthInfoPtr& auth, std::string_view resource) override;

  std::string GetApiBaseUri(const AuthInfoPtr& auth) const override;

 private:
  std::string FindOrganizationName(const AuthInfoPtr& auth, const GraphEndpointInfo& endpoint);
  void StoreServicesResponse(const AuthInfoPtr& auth, const GraphEndpointInfo& endpoint) const;
  void ReportTokenApiEvent(const char* label, StorageResult result) const;
};

// The tenant's name, as the site address names it: "contoso" of "https://contoso-my…". Empty when
// either address is.
std::string ExtractTenantName(const GraphEndpointInfo& endpoint);

// The words of a scope text without those that end in "/.default".
std::string FilterDefaultScopes(std::string_view scopes);

}  // namespace cirrolink
