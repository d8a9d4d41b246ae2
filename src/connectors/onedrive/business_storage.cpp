#include "connectors/onedrive/business_storage.h"

#include "connectors/common/microsoft.h"
#include "connectors/onedrive/onedrive_metadata.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/accounts/account_manager.h"
#include "core/storage/settings.h"
#include "core/text/strings.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr char kDriveWebHostKey[] = "driveWebHost";

// The name of the account's tenant, as sign-in found it; empty when it is none that a host may
// start with. May raise.
std::string TenantOf(const AuthInfoPtr& auth) {
  const host::CabinetView tokens = auth ? auth->tokens() : host::CabinetView();
  std::string tenant = tokens.GetString("tenant").value_or("");
  return TenantHostsOf(tenant + onedrive::MySiteHostSuffix()).empty() ? std::string() : tenant;
}

// The host of the drive's own address in a browser, as Graph gave it and the account keeps it;
// asked once for an account whose sign-in found no tenant. Empty when it is no tenant's host.
std::string DriveWebHostOf(const AuthInfoPtr& auth) {
  const host::CabinetView tokens = auth->tokens();
  if (!tokens) return {};
  std::string kept = tokens.GetString(kDriveWebHostKey).value_or("");
  if (!TenantHostsOf(kept).empty()) return kept;

  const auto drive = SendDriveGraphRequestODB(std::make_shared<DriveGraphRequestODB>(auth));
  if (!drive || drive->status != http::kOk) return {};
  const std::string address = ToLowerAscii(drive->payload.web_url);
  std::string found = UrlHost(address);
  if (!address.starts_with("https://") || TenantHostsOf(found).empty()) return {};
  tokens.PutString(kDriveWebHostKey, found);
  // Where the account keeps it: not in a copy that was made for one request.
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  if (account && account->auth == auth) GetAccountManager().StoreAgain(*account);
  return found;
}

}  // namespace

std::vector<std::string> OneDriveBusinessStorageImpl::GetServiceHosts(
    const AuthInfoPtr& auth) const {
  std::vector<std::string> hosts = constants().GetServiceHosts();
  if (const std::string tenant = TenantOf(auth); !tenant.empty()) {
    hosts.push_back(tenant + "." + kSharePointDomain.Read());
    hosts.push_back(tenant + onedrive::MySiteHostSuffix());
  }
  return hosts;
}

std::vector<std::string> OneDriveBusinessStorageImpl::GetWebSiteHosts(
    const AuthInfoPtr& auth) const {
  if (!auth) return {};
  if (const std::string tenant = TenantOf(auth); !tenant.empty()) {
    return TenantHostsOf(tenant + onedrive::MySiteHostSuffix());
  }
  // Only a drive behind Graph is asked where it opens; another one's sign-in found its tenant.
  if (!GetApiBaseUri(auth).starts_with(GraphBaseUrl())) return {};
  return host::Protected(std::vector<std::string>(),
                         [&] { return TenantHostsOf(DriveWebHostOf(auth)); });
}

bool OneDriveBusinessStorageImpl::IsEndpointGone(const AuthInfoPtr& auth, std::int32_t status) {
  if (status == http::kGone) return true;
  return host::Protected(false, [&] {
    const std::string tenant = TenantOf(auth);
    if (tenant.empty()) return false;

    const auto probe = RunOneDriveCheckAPIDeprecationRequest(
        auth, "https://" + tenant + onedrive::MySiteHostSuffix() + "/_api/v2.0/$metadata");
    return probe && probe->status == http::kNotFound;
  });
}

bool OneDriveBusinessStorageImpl::IsFileNameValid(std::string_view name) const {
  return !name.starts_with('.') && !name.starts_with('~') && TPStorageBase::IsFileNameValid(name);
}

std::string OneDriveBusinessStorageImpl::GetWebUrl(const AssetMetadataPtr& metadata) const {
  if (!dynamic_cast<const OneDrivePersonalAssetMetadata*>(metadata.get())) return {};
  return host::Protected(std::string(), [&] { return metadata->GetPath(); });
}

std::string OneDriveBusinessStorageImpl::GetHomeUrl(const AuthInfoPtr& auth) const {
  const std::string base = GetApiBaseUri(auth);
  return base.substr(0, base.find("_api/"));
}

bool OneDriveBusinessStorageImpl::GetSharedFileMetadata(const AuthInfoPtr& auth,
                                                        std::string_view url) {
  if (url.empty()) return false;
  return host::Protected(false, [&] {
    const auto reply =
        SendODBSharedFileMetadataRequest(std::make_shared<ODBSharedFileMetadataRequest>(auth, url));
    return reply && (reply->status == http::kForbidden || reply->status == http::kNotSent);
  });
}

}  // namespace cirrolink
