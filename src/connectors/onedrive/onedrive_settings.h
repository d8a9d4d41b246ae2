// The addresses and OAuth clients of OneDrive, personal and business, besides those that they share
// with SharePoint.

#pragma once

#include <string>

#include "connectors/common/microsoft.h"
#include "core/storage/settings.h"
#include "host/tables.h"

namespace cirrolink::onedrive {

inline constexpr Setting kClientId = {"OneDriveClientId"};
inline constexpr Setting kLegacyClientId = {"OneDriveLegacyClientId"};
inline constexpr Setting kBusinessClientId = {"OneDriveBusinessClientId"};
inline constexpr Setting kBusinessV1ClientId = {"OneDriveBusinessV1ClientId"};

inline constexpr Setting kLegacyApiHost = {"OneDriveLegacyApiHost", "api.onedrive.com"};
// Of the legacy profile.
inline constexpr Setting kLegacyProfileHost = {"MicrosoftLegacyApiHost", "apis.live.net"};
inline constexpr Setting kWebSiteHost = {"OneDriveWebHost", "onedrive.live.com"};

// The host's switches between the endpoint generations, asked afresh at every call.
inline bool UsesGraph() { return host::VelmViewUserInterface().UseGraphForOneDrive(); }
inline bool UsesBusinessV2() { return host::VelmViewUserInterface().UseV2ForOneDriveBusiness(); }
inline bool ChecksBusinessResource() {
  return host::VelmViewUserInterface().UseResourceCheckForODB();
}

inline std::string LegacyApiBaseUrl() { return kLegacyApiHost.Url("/v1.0"); }
inline std::string WebSiteUrl() { return kWebSiteHost.Url(); }

// What follows the tenant's name in the host of its users' own sites: "-my.sharepoint.com".
inline std::string MySiteHostSuffix() { return "-my." + kSharePointDomain.Read(); }

}  // namespace cirrolink::onedrive
