/*
 * Answers ShowAlert without a screen of its own: each alert is copied into an Alert and recorded
 * in `shown`, then answered from the front of the queue `answers`. When the queue is empty,
 * on_alert decides, and without that the alert counts as dismissed.
 */
#include "standin/host/application/alerts.h"

namespace standin {
namespace {

using velmora::AlertButtons;

std::vector<std::string> LabelsOf(AlertButtons button_set) {
  switch (button_set) {
    case AlertButtons::kOk:
      return {"OK"};
    case AlertButtons::kOkCancel:
      return {"OK", "Cancel"};
    case AlertButtons::kYesNo:
      return {"Yes", "No"};
    case AlertButtons::kYesNoCancel:
      return {"Yes", "No", "Cancel"};
    default:
      return {};
  }
}

Alert ReadAlert(const velmora::HostAlertRecord& record, Texts& texts) {
  // Checked before other fields are read, as a record of another size may be laid out differently.
  if (record.size != sizeof record) throw HostError{velmora::kErrorBadArgument};

  std::vector<std::string> labels = LabelsOf(record.button_set);
  for (std::size_t i = 0; i < std::size(record.buttons); ++i) {
    if (!record.buttons[i].text) continue;
    // A text replaces the standard label in its place or adds a button: kOk with a text at index 1
    // gives "OK" and that text. Places skipped in between get empty labels.
    if (labels.size() <= i) labels.resize(i + 1);
    labels[i] = texts.Get(record.buttons[i].text);
  }
  return {record.icon, record.button_set, texts.Get(record.message),
          labels,      record.owner,      record.flag};
}

}  // namespace

Alerts::Alerts(Runtime& runtime, Texts& texts) {
  runtime.Bind<&velmora::VelmViewTable::ShowAlert>(
      Raises{}, [this, &texts](const velmora::HostAlertRecord* record) {
        const Alert alert = ReadAlert(*record, texts);
        shown.push_back(alert);
        if (answers.empty()) return on_alert ? on_alert(alert) : kAlertDismissed;

        const std::uint32_t answer = answers.front();
        answers.pop_front();
        return answer;
      });
}

std::vector<std::string> Alerts::Messages() const {
  std::vector<std::string> messages;
  for (const Alert& alert : shown) messages.push_back(alert.message);
  return messages;
}

}  // namespace standin
