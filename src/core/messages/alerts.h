// The host's alerts. Nothing here raises: an alert that cannot be shown counts as dismissed.

#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/messages/message_id.h"
#include "velmora/view.h"

namespace cirrolink {

enum class AlertAnswer { kNone, kOk, kCancel, kYes, kNo };

// An empty text leaves a button its usual one. The answer goes by the button's place in the set,
// whatever its text.
using AlertButtonTexts = std::array<std::string_view, 3>;

AlertAnswer ShowButtonAlert(velmora::AlertIcon icon, velmora::AlertButtons buttons,
                            std::string_view message, const AlertButtonTexts& texts = {});

// `argument` takes the place of "%s" in the message.
AlertAnswer ShowMessageAlert(velmora::AlertIcon icon, velmora::AlertButtons buttons, MessageId id,
                             std::optional<std::string_view> argument = {});

// A warning with one button. An empty message shows nothing.
void ShowTextAlert(std::string_view message);

void ShowNoInternetAlert();
void ShowAddAccountErrorAlert();
void ShowRemoveAccountErrorAlert();
void ShowSsoAddAccountErrorAlert();
void ShowOutdatedVersionAlert();
void ShowAccessDeniedAlert();

}  // namespace cirrolink
