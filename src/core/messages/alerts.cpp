#include "core/messages/alerts.h"

#include "core/messages/messages.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {
namespace {

using velmora::AlertButtons;
using velmora::AlertIcon;

AlertAnswer AnswerOf(AlertButtons buttons, std::uint32_t pressed) {
  using enum AlertAnswer;
  // By button set, then by the number of the button.
  constexpr AlertAnswer kAnswers[][4] = {
      {kNone, kNone, kNone, kNone},  // kCustom
      {kNone, kOk, kNone, kNone},    // kOk
      {kNone, kOk, kCancel, kNone},  // kOkCancel
      {kNone, kYes, kNo, kNone},     // kYesNo
      {kNone, kYes, kNo, kCancel},   // kYesNoCancel
  };
  const auto set = static_cast<std::size_t>(buttons);
  if (set >= std::size(kAnswers) || pressed >= std::size(kAnswers[set])) return kNone;
  return kAnswers[set][pressed];
}

AlertAnswer ShowAlert(AlertIcon icon, AlertButtons buttons, std::string_view message,
                      const AlertButtonTexts& texts, std::uint16_t first_button_attribute = 0) {
  const host::Text message_text = host::MakeText(message);
  std::array<host::Text, 3> button_texts;

  auto record = velmora::HostAlertRecord();  // Unlike braces, this zeroes the padding too.
  record.icon = icon;
  record.message = message_text.get();
  record.button_set = buttons;
  record.buttons[0].attribute = first_button_attribute;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) button_texts[i] = host::MakeText(texts[i]);
    record.buttons[i].text = button_texts[i].get();
  }
  return AnswerOf(buttons, host::VelmView().ShowAlert(&record));
}

void ShowFixedAlert(MessageId id) {
  host::Attempt([&] { ShowTextAlert(LoadLocalizedString(id)); });
}

}  // namespace

AlertAnswer ShowButtonAlert(AlertIcon icon, AlertButtons buttons, std::string_view message,
                            const AlertButtonTexts& texts) {
  return host::Protected(AlertAnswer::kNone,
                         [&] { return ShowAlert(icon, buttons, message, texts); });
}

AlertAnswer ShowMessageAlert(AlertIcon icon, AlertButtons buttons, MessageId id,
                             std::optional<std::string_view> argument) {
  return host::Protected(AlertAnswer::kNone, [&] {
    return ShowAlert(icon, buttons, LoadLocalizedString(id, {{"%s", argument.value_or("%s")}}), {});
  });
}

void ShowTextAlert(std::string_view message) {
  if (message.empty()) return;
  host::Attempt([&] {
    ShowAlert(AlertIcon::kCaution, AlertButtons::kCustom, message,
              {LoadLocalizedString(MessageId::kOkButton)}, /*first_button_attribute=*/1);
  });
}

void ShowNoInternetAlert() { ShowFixedAlert(MessageId::kNoInternet); }
void ShowAddAccountErrorAlert() { ShowFixedAlert(MessageId::kAddAccountFailed); }
void ShowRemoveAccountErrorAlert() { ShowFixedAlert(MessageId::kRemoveAccountFailed); }
void ShowSsoAddAccountErrorAlert() { ShowFixedAlert(MessageId::kSsoAddAccountFailed); }
void ShowAccessDeniedAlert() { ShowFixedAlert(MessageId::kAccessDenied); }

void ShowOutdatedVersionAlert() {
  host::Attempt([] {
    const host::Text product = host::MakeText();
    host::VelmViewUserInterface().GetProductNameText(product.get());
    ShowTextAlert(
        LoadLocalizedString(MessageId::kOutdatedVersion, {{"%{PRODUCT}%", product.ToUtf8()}}));
  });
}

}  // namespace cirrolink
