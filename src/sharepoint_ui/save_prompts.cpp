#include "sharepoint_ui/save_prompts.h"

#include "core/messages/alerts.h"
#include "core/messages/messages.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "sharepoint_ui/active_document.h"
#include "sharepoint_ui/check_out_state.h"
#include "sharepoint_ui/dialogs/check_in_dialog.h"

namespace cirrolink {
namespace {

using velmora::AlertButtons;
using velmora::AlertIcon;

void OfferCheckIn(TPPathData& path, const AuthInfoPtr& auth, TPStorageBase& connector,
                  SharePointPersonalAssetMetadata& metadata) {
  if (ShowMessageAlert(AlertIcon::kQuestion, AlertButtons::kYesNo, MessageId::kCheckInPrompt) !=
      AlertAnswer::kYes) {
    return;
  }
  std::string comment;
  bool keep_checked_out = false;
  const velmora::ItemId closed_by = RunCheckInDialog(comment, keep_checked_out);
  if (closed_by == velmora::kItemCancel) {
    ShowMessageAlert(AlertIcon::kNote, AlertButtons::kOk, MessageId::kCheckInCancelled);
    return;
  }
  if (closed_by != velmora::kItemOk) return;
  if (connector.CheckIn(auth, path.uri, comment, keep_checked_out) != StorageResult::Success) {
    return;
  }
  if (keep_checked_out) {
    NoteCheckedOutHere(connector, auth, path.uri);
  } else {
    ForgetCheckedOutHere(path.uri.GetId());
    metadata.CheckedOutByUserId().clear();
  }
}

}  // namespace

StorageResult PromptCheckOutBeforeSave(const AuthInfoPtr& auth, const TPPathData& path,
                                       bool is_new) {
  TPStorageBase* connector = FindStorage(path.connectorKey);
  if (is_new || !connector) return StorageResult::Success;

  // A state that cannot be read says nothing of a check-out: the upload then finds out what the
  // service allows, and fails as it would have.
  PublicationState state;
  if (connector->GetPublicationState(auth, path.uri, state) != StorageResult::Success ||
      !state.checkedOutByUserId.empty()) {
    return StorageResult::Success;
  }

  const AlertAnswer answer =
      ShowButtonAlert(AlertIcon::kQuestion, AlertButtons::kOkCancel,
                      LoadLocalizedString(MessageId::kCheckOutToSavePrompt),
                      {LoadLocalizedString(MessageId::kCheckOutAndSaveButton), "", ""});
  if (answer != AlertAnswer::kOk) return StorageResult::Cancelled;
  if (connector->CheckOut(auth, path.uri) != StorageResult::Success) {
    host::RaiseHostError(velmora::kErrorCheckOutFailed);
  }
  NoteCheckedOutHere(*connector, auth, path.uri);
  return StorageResult::Success;
}

void OfferCheckInOrDiscard(const TPStoragePathname& path) {
  host::Attempt([&] {
    if (!path || path->connectorKey != kSharePointKey) return;
    // Without the item's metadata nobody can tell whose check-out it is: nothing is offered.
    const SharePointMetadataPtr metadata =
        GetSharePointMetadataForPath(*path, MetadataFetch::kIfStale);
    TPStorageBase* connector = FindStorage(path->connectorKey);
    const AuthInfoPtr auth = path->auth();
    if (!metadata || !connector || !auth) return;
    if (GetCheckOutState(*metadata, auth) != CheckOutState::CheckedOutByCurrentUser) return;
    const std::string& item_id = path->uri.GetId();
    if (IsCheckOutDiscarded(item_id)) return;

    if (!IsCheckOutUnchangedSinceHere(*connector, auth, path->uri)) {
      OfferCheckIn(*path, auth, *connector, *metadata);
    } else if (ShowMessageAlert(AlertIcon::kQuestion, AlertButtons::kYesNo,
                                MessageId::kDiscardCheckOutPrompt) == AlertAnswer::kYes &&
               connector->DiscardCheckOut(auth, path->uri) == StorageResult::Success) {
      ForgetCheckedOutHere(item_id);
    }
  });
}

}  // namespace cirrolink
