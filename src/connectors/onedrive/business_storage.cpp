#include "connectors/onedrive/business_storage.h"

#include <algorithm>

#include "connectors/onedrive/onedrive_metadata.h"
#include "connectors/onedrive/onedrive_requests.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

// Nothing else may stand before the host suffix of an address that gets the account's token.
bool IsPlainHostLabel(std::string_view label) {
  constexpr std::size_t kLongestLabel = 63;
  const auto is_allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  };
  return !label.empty() && label.size() <= kLongestLabel && label.front() != '-' &&
         label.back() != '-' && std::ranges::all_of(label, is_allowed);
}

// The name of the account's tenant, as sign-in found it; empty when it is none that a host may
// start with. May raise.
std::string TenantOf(const AuthInfoPtr& auth) {
  const host::CabinetView tokens = auth ? auth->tokens() : host::CabinetView();
  std::string tenant = tokens.GetString("tenant").value_or("");
  return IsPlainHostLabel(tenant) ? tenant : std::string();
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
