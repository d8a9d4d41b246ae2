// The addresses that OneDrive, OneDrive for Business and SharePoint share.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/storage/settings.h"

namespace cirrolink {

inline constexpr Setting kGraphHost = {"GraphHost", "graph.microsoft.com"};
inline constexpr Setting kIdentityHost = {"MicrosoftIdentityHost", "login.microsoftonline.com"};
inline constexpr Setting kLegacyLoginHost = {"MicrosoftLegacyLoginHost", "login.live.com"};
// The domain of the tenants' own hosts, without a leading dot.
inline constexpr Setting kSharePointDomain = {"SharePointDomain", "sharepoint.com"};

// Both end in "/". The root is also the name of Graph as a resource.
std::string GraphRootUrl();
std::string GraphBaseUrl();
std::string GraphDefaultScope();

// Both hosts of the tenant that `host` is one of: "contoso.sharepoint.com" and
// "contoso-my.sharepoint.com" of either, and the same pair of each region of a tenant. None when
// `host` is no tenant's.
std::vector<std::string> TenantHostsOf(std::string_view host);

// The identity platform's v2.0 endpoints.
std::string IdentityAuthorizeUrl();
std::string IdentityTokenUrl();

}  // namespace cirrolink
