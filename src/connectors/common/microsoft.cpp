#include "connectors/common/microsoft.h"

namespace cirrolink {

std::string GraphRootUrl() { return kGraphHost.Url("/"); }

std::string GraphBaseUrl() { return kGraphHost.Url("/v1.0/"); }

std::string GraphDefaultScope() { return kGraphHost.Url("/.default"); }

std::string IdentityAuthorizeUrl() { return kIdentityHost.Url("/common/oauth2/v2.0/authorize"); }

std::string IdentityTokenUrl() { return kIdentityHost.Url("/common/oauth2/v2.0/token"); }

}  // namespace cirrolink
