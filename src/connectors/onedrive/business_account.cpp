#include <utility>

#include "connectors/onedrive/business_storage.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "core/accounts/account.h"
#include "core/messages/log.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr char kServicesResponseKey[] = "servicesResponse";
constexpr char kEndpointKey[] = "serviceEndpointUri";
constexpr char kResourceIdKey[] = "serviceResourceId";
constexpr char kFilesBaseKey[] = "files_baseUri";
constexpr char kTenantKey[] = "tenant";

// A token that the account held already will do as well as a new one.
bool HasToken(StorageResult result) {
  return result == StorageResult::Success || result == StorageResult::NotModified;
}

}  // namespace

OneDriveBusinessStorageImpl::OneDriveBusinessStorageImpl()
    : OneDriveStorageImpl(std::make_unique<OneDriveBusinessStorageConstants>()) {}

StorageResult OneDriveBusinessStorageImpl::CreateAccount(const AuthInfoPtr& auth,
                                                         const AccountRequest&,
                                                         std::unique_ptr<StorageAccount>& account) {
  return host::Protected(StorageResult::Failure, [&] {
    account.reset();
    const std::string category = constants().GetConnectorName();

    const auto site = RunODBusinessGraphEndPoint(auth);
    const StorageResult found =
        site ? MapOneDriveStatus(auth, site->status) : StorageResult::Failure;
    LogAnalyticsEvent(category, "GraphAPICreateAccInfo",
                      found == StorageResult::Success ? "Success" : "Failure");
    if (found != StorageResult::Success) return found;

    GraphEndpointInfo endpoint = site->payload;
    const bool v2 = onedrive::UsesBusinessV2();
    if (v2) endpoint = {GraphBaseUrl() + "me", GraphDefaultScope()};
    const StorageResult graph_token =
        GetTokenForResource(auth, v2 ? GraphDefaultScope() : GraphRootUrl());
    ReportTokenApiEvent("MSGraph", graph_token);
    if (endpoint.service_endpoint_uri.empty() || !HasToken(graph_token)) {
      return StorageResult::Failure;
    }

    const auto profile =
        SendUserInfoGraphRequestODB(std::make_shared<UserInfoGraphRequestODB>(auth));
    if (!profile) return StorageResult::Failure;
    if (const auto result = MapOneDriveStatus(auth, profile->status);
        result != StorageResult::Success) {
      return result;
    }
    ODBusinessUserInfo user = profile->payload;
    if (user.id.empty()) return StorageResult::Failure;
    if (user.display_name.empty()) user.display_name = " ";

    std::string organization = FindOrganizationName(auth, endpoint);
    const StorageResult drive_token = GetTokenForResource(auth, endpoint.service_resource_id);
    ReportTokenApiEvent("MyFiles", drive_token);
    if (!HasToken(drive_token)) return StorageResult::Failure;
    StoreServicesResponse(auth, endpoint);

    std::string tooltip = user.mail.empty() ? user.display_name : user.mail;
    account = StorageAccount::Create(auth, {.user_id = std::move(user.id),
                                            .user_name = std::move(user.display_name),
                                            .tooltip = std::move(tooltip),
                                            .is_business = true,
                                            .organization = std::move(organization)});
    return StorageResult::Success;
  });
}

std::string OneDriveBusinessStorageImpl::FindOrganizationName(const AuthInfoPtr& auth,
                                                              const GraphEndpointInfo& endpoint) {
  const auto reply = SendOrgInfoGraphRequestODB(std::make_shared<OrgInfoGraphRequestODB>(auth));
  const bool named = reply && reply->status == http::kOk && !reply->payload.display_name.empty();
  LogAnalyticsEvent(constants().GetConnectorName(), "TeamNameUsed",
                    named ? "OrganizationName" : "TenantName");
  return named ? reply->payload.display_name : ExtractTenantName(endpoint);
}

void OneDriveBusinessStorageImpl::ReportTokenApiEvent(const char* label,
                                                      StorageResult result) const {
  if (result == StorageResult::NotModified) return;
  LogAnalyticsEvent(
      constants().GetConnectorName(), "GetTokenAPI",
      std::string(label) + (result == StorageResult::Success ? ":Success" : ":Failure"));
}

void OneDriveBusinessStorageImpl::StoreServicesResponse(const AuthInfoPtr& auth,
                                                        const GraphEndpointInfo& endpoint) const {
  const std::string base = GetApiBaseUri(auth);
  const host::CabinetView tokens = auth->tokens();
  if (!tokens) return;

  const host::Cabinet services = host::MakeCabinet();
  services.PutString(kEndpointKey, endpoint.service_endpoint_uri);
  services.PutString(kResourceIdKey, endpoint.service_resource_id);
  tokens.PutCabinet(kServicesResponseKey, services);
  if (!base.empty()) tokens.PutString(kFilesBaseKey, base);
  if (const std::string tenant = ExtractTenantName(endpoint); !tenant.empty()) {
    tokens.PutString(kTenantKey, tenant);
  }
}

std::string OneDriveBusinessStorageImpl::GetApiBaseUri(const AuthInfoPtr& auth) const {
  return host::Protected(std::string(), [&]() -> std::string {
    const host::CabinetView tokens = auth ? auth->tokens() : host::CabinetView();
    if (!tokens) return {};
    if (auto base = tokens.GetStringOrText(kFilesBaseKey); base && !base->empty()) return *base;

    const host::CabinetView services = tokens.GetCabinet(kServicesResponseKey);
    if (!services) return {};
    std::string base = services.GetStringOrText(kEndpointKey).value_or("");
    tokens.PutString(kFilesBaseKey, base);
    return base;
  });
}

std::string ExtractTenantName(const GraphEndpointInfo& endpoint) {
  const std::string& resource = endpoint.service_resource_id;
  const std::string& site = endpoint.service_endpoint_uri;
  if (resource.empty() || site.empty()) return {};

  constexpr std::string_view kScheme = "://";
  const std::size_t scheme = resource.find(kScheme);
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + kScheme.size();
  if (start > site.size()) return {};
  const std::size_t end = site.find(onedrive::MySiteHostSuffix(), start);
  return site.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace cirrolink
