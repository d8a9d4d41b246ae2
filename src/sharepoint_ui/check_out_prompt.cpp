#include "sharepoint_ui/check_out_prompt.h"

#include <string>

#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "core/messages/messages.h"
#include "core/storage/registry.h"
#include "filesystem/file_system.h"
#include "host/protected.h"
#include "host/tables.h"
#include "sharepoint_ui/check_out_state.h"
#include "sharepoint_ui/menu.h"

namespace cirrolink {
namespace {

using velmora::AlertButtons;
using velmora::AlertIcon;

constexpr char kNotCheckedOut[] = "FileOpen::not_checkedout";
constexpr char kCheckedOut[] = "FileOpen::checkedout";

[[noreturn]] void AbandonOpen() { host::RaiseHostError(velmora::kFileErrorOpenAbandoned); }

// What the open asks once a check-out has failed, before it goes on without one. Forbidden is the
// service's answer for a document that the user may only read, and no fault of the network.
MessageId CheckOutFailedQuestion(StorageResult result) {
  return result == StorageResult::Forbidden ? MessageId::kReadOnlyOpenLocalCopy
                                            : MessageId::kCheckOutFailedOpenLocalCopy;
}

velmora::Routine CheckedOutCopyCallback() {
  return reinterpret_cast<velmora::Routine>(host::MakeCallback(&OnCheckedOutCopyOpened));
}

void OfferCheckOut(const TPPathData& path, const AuthInfoPtr& auth,
                   SharePointPersonalAssetMetadata& metadata, TPStorageBase& connector) {
  InstallSharePointMenu();
  const std::string message = LoadLocalizedString(
      MessageId::kCheckOutPrompt,
      {{"%cFileName%", metadata.GetItemName()}, {"%cServerName%", GetAccountServerName(auth)}});
  LogAnalyticsEvent(kAnalyticsScope, kNotCheckedOut, "checkeout_dlg_shown");
  const AlertAnswer answer =
      ShowButtonAlert(AlertIcon::kNote, AlertButtons::kYesNoCancel, message,
                      {LoadLocalizedString(MessageId::kCheckOutAndOpenButton),
                       LoadLocalizedString(MessageId::kOpenButton), ""});

  if (answer == AlertAnswer::kYes) {
    const StorageResult result = connector.CheckOut(auth, path.uri);
    if (result == StorageResult::Success) {
      metadata.CheckedOutByUserId() = SignedInUserId(auth);
      NoteCheckedOutHere(connector, auth, path.uri);
      LogAnalyticsEvent(kAnalyticsScope, kNotCheckedOut, "checkeout_success");
      return;
    }
    LogAnalyticsEvent(kAnalyticsScope, kNotCheckedOut,
                      "checkeout_fail:" + std::to_string(static_cast<int>(result)));
    if (ShowMessageAlert(AlertIcon::kQuestion, AlertButtons::kYesNo,
                         CheckOutFailedQuestion(result)) != AlertAnswer::kYes) {
      AbandonOpen();
    }
    return;
  }
  if (answer == AlertAnswer::kNo) {
    LogAnalyticsEvent(kAnalyticsScope, kNotCheckedOut, "checkeout:userCanceled");
    return;
  }
  AbandonOpen();
}

void OfferLocalCopy(SharePointPersonalAssetMetadata& metadata) {
  const std::string message = LoadLocalizedString(MessageId::kCheckedOutByAnother,
                                                  {{"%cFileName%", metadata.GetDecodedWebUrl()}});
  const AlertAnswer answer = ShowButtonAlert(AlertIcon::kQuestion, AlertButtons::kYesNo, message);
  LogAnalyticsEvent(kAnalyticsScope, kCheckedOut, "localCopyDlgShown");
  if (answer != AlertAnswer::kYes) AbandonOpen();

  metadata.opened_local_copy = true;
  host::VelmView().RegisterNotification(velmora::kNotificationDocumentOpened, host::ExtensionId(),
                                        CheckedOutCopyCallback(), nullptr);
  LogAnalyticsEvent(kAnalyticsScope, kCheckedOut, "localCopyCanceled");
}

}  // namespace

void PromptSharePointCheckOut(const TPPathData& path, const AuthInfoPtr& auth,
                              const SharePointMetadataPtr& metadata) {
  if (ConsumeCheckOutDiscarded(path.uri.GetId())) return;

  TPStorageBase* connector = FindStorage(path.connectorKey);
  if (!metadata || !connector) {
    // Without the item's state nobody can tell whether it may be worked on.
    LogAnalyticsEvent(kAnalyticsScope, "FileOpen::CheckOutStateNotFound", "alertShown");
    ShowMessageAlert(AlertIcon::kStop, AlertButtons::kOk, MessageId::kUrlUnreachable);
    AbandonOpen();
  }

  switch (GetCheckOutState(*metadata, auth)) {
    case CheckOutState::NotCheckedOut:
      OfferCheckOut(path, auth, *metadata, *connector);
      return;
    case CheckOutState::CheckedOutByOtherUser:
      OfferLocalCopy(*metadata);
      return;
    case CheckOutState::CheckedOutByCurrentUser:
      ForgetCheckedOutHere(path.uri.GetId());
      LogAnalyticsEvent(kAnalyticsScope, "FileOpen::checkedoutByCurrentUser", "opened");
      InstallSharePointMenu();
      return;
  }
}

void OnCheckedOutCopyOpened(velmora::ModelDocument document, void* /*data*/) {
  host::Attempt([&] {
    const velmora::HostFile file = host::PDModel().GetDocumentFile(document);
    if (!file) return;
    const velmora::HostFileSystem ours =
        host::VelmSupport().GetFileSystemByName(host::AtomOf(kFileSystemName));
    if (host::VelmSupport().GetFileSystemOfFile(file) != ours) return;

    host::CoreTool().SetDocumentFlags(
        document, host::PDModel().GetDocumentFlags(document) | velmora::kDocumentFlagLocalCopy);
    LogAnalyticsEvent(kAnalyticsScope, kCheckedOut, "localCopyOpened");
    UnregisterCheckedOutCopyNotification();
  });
}

void UnregisterCheckedOutCopyNotification() {
  host::VelmView().UnregisterNotification(velmora::kNotificationDocumentOpened, host::ExtensionId(),
                                          CheckedOutCopyCallback(), nullptr);
}

}  // namespace cirrolink
