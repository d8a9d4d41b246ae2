/*
 * Supplies Box's endpoints, OAuth client and sign-in parameters to the shared storage code. Hosts
 * and credentials come from settings that the getters read when called, so no copy is kept here.
 */
#include "connectors/box/box_constants.h"

#include "connectors/common/sign_in_settings.h"

namespace cirrolink {
namespace {

constexpr Setting kLegacyClientId = {"BoxLegacyClientId"};
constexpr Setting kLegacyClientSecret = {"BoxLegacyClientSecret"};

// The third entry is the legacy setting itself, so in that mode GetClientId and GetLegacyClientId
// read the same one. The secrets below must keep the same order of modes, or an id would be paired
// with another client's secret.
constexpr SettingByMode kClientId = {{"BoxClientId"}, {"BoxFreeClientId"}, kLegacyClientId};
constexpr SettingByMode kClientSecret = {
    {"BoxClientSecret"}, {"BoxFreeClientSecret"}, kLegacyClientSecret};

}  // namespace

std::string BoxApiUrl() { return kBoxApiHost.Url(); }

std::vector<std::string> BoxStorageConstants::GetServiceHosts() const {
  return {kBoxApiHost.Read(), kBoxUploadHost.Read()};
}

std::string BoxStorageConstants::GetAuthorizeUrl() const {
  return kBoxSignInHost.Url("/api/oauth2/authorize");
}

std::string BoxStorageConstants::GetTokenUrl() const { return kBoxApiHost.Url("/oauth2/token"); }

std::string BoxStorageConstants::GetRedirectUri() const { return RedirectUri("://boxlogin/?"); }

std::string BoxStorageConstants::GetClientId() const { return kClientId.Read(); }

std::string BoxStorageConstants::GetClientSecret() const { return kClientSecret.Read(); }

std::string BoxStorageConstants::GetLegacyClientId() const { return kLegacyClientId.Read(); }

std::string BoxStorageConstants::GetLegacyClientSecret() const {
  return kLegacyClientSecret.Read();
}

// The consent flag changes nothing here: the parameters depend on the locale and the request
// alone.
host::Cabinet BoxStorageConstants::GetSignInParams(host::CabinetView request, bool) const {
  host::Cabinet params = host::MakeCabinet();
  params.PutString("bcp47", LocaleTagOrEnglish());
  if (const auto login = LoginHint(*this, request)) params.PutString("box_login", *login);
  return params;
}

}  // namespace cirrolink
