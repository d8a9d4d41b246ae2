// The addresses that OneDrive, OneDrive for Business and SharePoint share.

#pragma once

#include <string>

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

// The identity platform's v2.0 endpoints.
std::string IdentityAuthorizeUrl();
std::string IdentityTokenUrl();

}  // namespace cirrolink
