#include "connectors/common/sign_in_settings.h"

#include <fmt/core.h>

#include "core/accounts/account_manager.h"
#include "core/accounts/sign_in.h"
#include "core/text/locale.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

constexpr Setting kRedirectRelayUrl = {"RedirectRelayUrl"};

}  // namespace

bool IsSwitchedOn(const char* preference, const char* feature_toggle) {
  return host::ReadBoolPreference(host::kGeneralSection, preference, true) &&
         (!feature_toggle || host::VelmViewUserInterface().IsFeatureToggleOn(feature_toggle));
}

std::string SettingByMode::Read() const {
  if (!UseInAppSignIn()) return relay.Read();
  return (host::IsFreeEdition() ? free_edition : full_edition).Read();
}

std::string RedirectUri(std::string_view rest) {
  if (!UseInAppSignIn()) return kRedirectRelayUrl.Read();
  return std::string(host::IsFreeEdition() ? "skimlo2021.oauth2" : "velmora2021.oauth2")
      .append(rest);
}

std::optional<std::string> LoginHint(const TPStorageConstants& constants,
                                     host::CabinetView request) {
  auto email = request.GetString("prepopulateEmail");
  return email ? email : AccountLoginHint(constants, request);
}

std::optional<std::string> AccountLoginHint(const TPStorageConstants& constants,
                                            host::CabinetView request) {
  const auto id = request.GetString("accountId");
  const StorageAccount* account =
      id ? GetAccountManager().FindAccount(constants.GetConnectorKey(), *id) : nullptr;
  if (!account || account->tooltip.empty()) return std::nullopt;
  return account->tooltip;
}

std::string UiLocaleOrEnglish() {
  const std::string locale = GetHostLanguageCode(velmora::LocaleFormat::kTag);
  return locale.empty() ? "en" : locale;
}

std::string LocaleTagOrEnglish() {
  const std::string tag = GetLocaleTag();
  return tag.empty() ? "en-US" : tag;
}

void OpenLogoutPage(const TPStorageConstants& constants, const std::string& logout_url) {
  host::Attempt([&] {
    const std::string redirect_uri = constants.GetRedirectUri();
    const std::string url = fmt::format("{}?client_id={}&redirect_uri={}", logout_url,
                                        constants.GetClientId(), redirect_uri);
    host::VelmViewUserInterface().OpenUrl(url.c_str(), redirect_uri.c_str());
  });
}

}  // namespace cirrolink
