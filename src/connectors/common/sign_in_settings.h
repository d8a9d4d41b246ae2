// What the connectors' constants and switches have in common.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/storage/settings.h"
#include "core/storage/storage_constants.h"
#include "host/cabinet.h"

namespace cirrolink {

// On unless the preference, or the feature toggle when there is one, says otherwise.
bool IsSwitchedOn(const char* preference, const char* feature_toggle = nullptr);

// For a service that has an OAuth client of its own for each way of signing in.
struct SettingByMode {
  Setting full_edition;
  Setting free_edition;
  Setting relay;

  std::string Read() const;
};

// The redirect relay, or for the in-app sign-in the edition's own scheme and `rest`, such as
// "://boxlogin/?".
std::string RedirectUri(std::string_view rest);

// The address to fill in on the sign-in page: the one that the host asks for, or else that of the
// account which it names.
std::optional<std::string> LoginHint(const TPStorageConstants& constants,
                                     host::CabinetView request);
std::optional<std::string> AccountLoginHint(const TPStorageConstants& constants,
                                            host::CabinetView request);

// The interface language as Microsoft's pages take it, and as Box's and Google's do.
std::string UiLocaleOrEnglish();
std::string LocaleTagOrEnglish();

// Has the host show a service's logout page. Never raises.
void OpenLogoutPage(const TPStorageConstants& constants, const std::string& logout_url);

}  // namespace cirrolink
