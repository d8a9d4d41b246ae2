#include "connectors/common/microsoft.h"

#include <algorithm>

#include "core/text/strings.h"

namespace cirrolink {
namespace {

// Nothing else may stand before the domain of a host that gets the account's token.
bool IsPlainHostLabel(std::string_view label) {
  constexpr std::size_t kLongestLabel = 63;
  const auto is_allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  };
  return !label.empty() && label.size() <= kLongestLabel && label.front() != '-' &&
         label.back() != '-' && std::ranges::all_of(label, is_allowed);
}

}  // namespace

std::string GraphRootUrl() { return kGraphHost.Url("/"); }

std::string GraphBaseUrl() { return kGraphHost.Url("/v1.0/"); }

std::string GraphDefaultScope() { return kGraphHost.Url("/.default"); }

std::vector<std::string> TenantHostsOf(std::string_view host) {
  const std::string name = ToLowerAscii(host);
  const std::string domain = "." + ToLowerAscii(kSharePointDomain.Read());
  if (!name.ends_with(domain)) return {};

  constexpr std::string_view kMySite = "-my";
  std::string_view tenant = std::string_view(name).substr(0, name.size() - domain.size());
  if (tenant.ends_with(kMySite)) tenant.remove_suffix(kMySite.size());
  if (!IsPlainHostLabel(tenant)) return {};
  const std::string root = std::string(tenant) + domain;
  return {root, std::string(tenant).append(kMySite).append(domain)};
}

std::string IdentityAuthorizeUrl() { return kIdentityHost.Url("/common/oauth2/v2.0/authorize"); }

std::string IdentityTokenUrl() { return kIdentityHost.Url("/common/oauth2/v2.0/token"); }

}  // namespace cirrolink
