#include "sharepoint_ui/save_prompts.h"

#include "core/messages/alerts.h"
#include "core/messages/log.h"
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

StorageResult PromptCheckOutBeforeSave(SaveInProgress& save) {
  const TPPathData& path = *save.path;
  TPStorageBase* connector = FindStorage(path.connectorKey);
  if (save.is_new || !connector) return StorageResult::Success;

  // A state that cannot be read says nothing of a check-out: the upload then finds out what the
  // service allows, and fails as it would have.
  PublicationState state;
  if (connector->GetPublicationState(save.auth, path.uri, state) != StorageResult::Success ||
      !state.checkedOutByUserId.empty()) {
    return StorageResult::Success;
  }

  const AlertAnswer answer =
      ShowButtonAlert(AlertIcon::kQuestion, AlertButtons::kOkCancel,
                      LoadLocalizedString(MessageId::kCheckOutToSavePrompt),
                      {LoadLocalizedString(MessageId::kCheckOutAndSaveButton), "", ""});
  if (answer != AlertAnswer::kOk) return StorageResult::Cancelled;
  if (connector->CheckOut(save.auth, path.uri) != StorageResult::Success) {
    host::RaiseHostError(velmora::kErrorCheckOutFailed);
  }
  save.locked_for_save = {path.uri, NoteCheckedOutHere(*connector, save.auth, path.uri)};
  return StorageResult::Success;
}

void ReleaseCheckOutOfSave(const SaveInProgress& save) {
  if (!save.locked_for_save || save.locked_for_save->item.GetId() == save.path->uri.GetId()) return;
  const SaveInProgress::Lock& lock = *save.locked_for_save;
  const auto keep = [&](std::string_view why) {
    host::Attempt([&] {
      WriteLog(LogLevel::kError, lock.item.GetName() +
                                     " stays checked out, though the save that checked it out "
                                     "went to another item: " +
                                     std::string(why));
    });
  };
  const velmora::ErrorCode error = host::Attempt([&] {
    TPStorageBase* connector = FindStorage(save.path->connectorKey);
    if (!connector) return keep("no connector");
    // What the user's other computer has saved into the check-out since is not thrown away, and a
    // tag that cannot be read may hide such work.
    if (lock.version_tag.empty() ||
        CurrentVersionTag(*connector, save.auth, lock.item) != lock.version_tag) {
      return keep("the document may have changed since");
    }
    if (connector->DiscardCheckOut(save.auth, lock.item) != StorageResult::Success) {
      return keep("it could not be discarded");
    }
    ForgetCheckedOutHere(lock.item.GetId());
  });
  if (error != velmora::kNoError) keep("an error stopped its discard");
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
