/*
 * Picks the addresses, client ids and form parameters for signing in to OneDrive, personal and
 * business. Each value that differs between endpoint generations asks the host's switch when it is
 * called, and nothing is cached. The authorize address, token address, client id and parameters of
 * one sign-in therefore have to come from the same generation: a code issued by one login service
 * cannot be redeemed at the other.
 */
#include "connectors/onedrive/onedrive_constants.h"

#include "connectors/common/sign_in_settings.h"
#include "connectors/onedrive/onedrive_settings.h"
#include "host/application.h"

namespace cirrolink {

using onedrive::UsesBusinessV2;
using onedrive::UsesGraph;

// The switch is not asked here: the legacy hosts are listed even while Graph is in use.
std::vector<std::string> OneDriveStorageConstants::GetServiceHosts() const {
  return {kGraphHost.Read(), onedrive::kLegacyApiHost.Read(), onedrive::kLegacyProfileHost.Read()};
}

std::string OneDriveStorageConstants::GetAuthorizeUrl() const {
  return UsesGraph() ? kIdentityHost.Url("/common/oauth2/v2.0/authorize")
                     : kLegacyLoginHost.Url("/oauth20_authorize.srf");
}

std::string OneDriveStorageConstants::GetTokenUrl() const {
  return UsesGraph() ? kIdentityHost.Url("/common/oauth2/v2.0/token")
                     : kLegacyLoginHost.Url("/oauth20_token.srf");
}

// Sign-in goes through "common", but sign-out names "consumers", the tenant that holds personal
// Microsoft accounts.
std::string OneDriveStorageConstants::GetLogoutUrl() const {
  return UsesGraph() ? kIdentityHost.Url("/consumers/oauth2/v2.0/logout")
                     : kLegacyLoginHost.Url("/oauth20_logout.srf");
}

// RefreshFormODP sends this same value with a token refresh, so it has to stay equal to the
// address registered for the client.
std::string OneDriveStorageConstants::GetRedirectUri() const { return RedirectUri("://odplogin/"); }

std::string OneDriveStorageConstants::GetClientId() const {
  return (UsesGraph() ? onedrive::kClientId : onedrive::kLegacyClientId).Read();
}

host::Cabinet OneDriveStorageConstants::GetSignInParams(host::CabinetView request, bool) const {
  const bool graph = UsesGraph();
  host::Cabinet params = host::MakeCabinet();
  // The offline scope in either list is what makes the service issue a refresh token; without it
  // RefreshAccessToken would have nothing to send.
  params.PutString("scope", graph ? "Files.ReadWrite offline_access User.Read"
                                  : "wl.offline_access onedrive.readwrite wl.emails");
  params.PutString(graph ? "ui_locales" : "locale", UiLocaleOrEnglish());
  params.PutString("prompt", "consent");
  if (const auto hint = LoginHint(*this, request)) {
    params.PutString(graph ? "login_hint" : "username", *hint);
  }
  return params;
}

std::vector<std::string> OneDriveBusinessStorageConstants::GetServiceHosts() const {
  return {kGraphHost.Read()};
}

std::string OneDriveBusinessStorageConstants::GetAuthorizeUrl() const {
  return UsesBusinessV2() ? IdentityAuthorizeUrl() : kIdentityHost.Url("/common/oauth2/authorize");
}

std::string OneDriveBusinessStorageConstants::GetTokenUrl() const {
  return UsesBusinessV2() ? IdentityTokenUrl() : kIdentityHost.Url("/common/oauth2/token");
}

std::string OneDriveBusinessStorageConstants::GetRedirectUri() const {
  return RedirectUri("://odblogin/?");
}

std::string OneDriveBusinessStorageConstants::GetClientId() const {
  return (UsesBusinessV2() ? onedrive::kBusinessClientId : onedrive::kBusinessV1ClientId).Read();
}

host::Cabinet OneDriveBusinessStorageConstants::GetSignInParams(host::CabinetView request,
                                                                bool ask_consent) const {
  // Read once, so that the scope choice and the shared-file branch below agree within one call.
  const bool v2 = UsesBusinessV2();
  host::Cabinet params = host::MakeCabinet();
  params.PutString("mkt", UiLocaleOrEnglish());
  params.PutString("msafed", "0");
  // "login" makes the user enter credentials again even if the browser still has a session;
  // "consent" shows the permission page.
  params.PutString("prompt", ask_consent ? "consent" : "login");
  params.PutBool("removeSessionOnClose", false);
  if (v2) params.PutString("scope", kBusinessScopes);
  // Without a request there is neither a shared-file mark nor a login hint to read, so the general
  // parameters are the whole answer.
  if (!request) return params;

  // A file that was shared with the user needs the wider scopes, which only v2 tokens carry.
  if (!v2 && request.Has("isSharedFile")) {
    params.PutString("scope", kBusinessScopes);
    host::VelmViewUserInterface().WriteBoolPreference(host::kGeneralSection,
                                                      "UseOneDriveV2Endpoint", true);
  }
  if (const auto hint = LoginHint(*this, request)) params.PutString("login_hint", *hint);
  return params;
}

// The v2.0 token endpoint takes scopes, the v1 endpoint a single resource, so this choice must
// follow the same switch as GetTokenUrl.
host::Cabinet OneDriveBusinessStorageConstants::GetTokenParams() const {
  host::Cabinet params = host::MakeCabinet();
  if (UsesBusinessV2()) {
    params.PutString("scope", kBusinessScopes);
  } else {
    params.PutString("resource", GraphRootUrl());
  }
  return params;
}

}  // namespace cirrolink
