#include "sharepoint_ui/sharepoint_steps.h"

#include "connectors/sharepoint/address_resolution.h"
#include "connectors/sharepoint/address_rules.h"
#include "core/accounts/account_manager.h"
#include "core/messages/alerts.h"
#include "host/protected.h"
#include "sharepoint_ui/active_document.h"
#include "sharepoint_ui/check_out_prompt.h"
#include "sharepoint_ui/check_out_state.h"
#include "sharepoint_ui/menu.h"
#include "sharepoint_ui/properties_flow.h"
#include "sharepoint_ui/save_prompts.h"

namespace cirrolink {
namespace {

constexpr char kLibraryRootId[] = "root";

// A document at the top of an account that names a site and no library would land outside every
// library.
bool IsOutsideEveryLibrary(const TPPathData& path, const AuthInfoPtr& auth) {
  if (path.uri.GetParentId() != kLibraryRootId) return false;
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  const std::string site_url = account ? account->site_url : "";
  return NormalizeSharePointUrl(site_url, UrlTypeOf(auth)).empty();
}

}  // namespace

SharePointDocumentSteps::~SharePointDocumentSteps() {
  ForgetSPDocumentStates();
  ForgetSavedPaths();
}

void SharePointDocumentSteps::OnAnyCreate() { InstallSharePointMenu(); }

void SharePointDocumentSteps::OnAnyClose() { UnregisterCheckedOutCopyNotification(); }

void SharePointDocumentSteps::AfterDownload(const TPStoragePathname& path, const AuthInfoPtr& auth,
                                            const AssetMetadataPtr& metadata) {
  PromptSharePointCheckOut(*path, auth, DynamicCastSharePointPersonalAssetMetadata(metadata));
}

StorageResult SharePointDocumentSteps::BeforeUpload(SaveInProgress& save) {
  if (IsOutsideEveryLibrary(*save.path, save.auth)) {
    ShowMessageAlert(velmora::AlertIcon::kStop, velmora::AlertButtons::kOk,
                     MessageId::kInvalidSaveLocation);
    host::RaiseHostError(velmora::kErrorInvalidSaveLocation);
  }
  const StorageResult answer = PromptCheckOutBeforeSave(save.auth, *save.path, save.is_new);
  if (answer != StorageResult::Success) return answer;
  return PromptDocProperties(save.auth, *save.path, save.is_new, save.properties_changed);
}

StorageResult SharePointDocumentSteps::AfterUpload(const SaveInProgress& save) {
  StorageResult result = StorageResult::Success;
  if (save.properties_changed) {
    if (TPStorageBase* connector = save.path->connector()) {
      result = connector->UploadCustomMetadata(save.auth, save.path->uri);
    }
  }
  // Metadata that could not tell whose check-out it is comes stale, and is read again here. When
  // that fails too, the save is remembered all the same: the close reads the check-out again
  // before it offers a check-in, and must never offer to discard what was saved.
  SharePointMetadataPtr metadata;
  host::Attempt(
      [&] { metadata = GetSharePointMetadataForPath(*save.path, MetadataFetch::kIfStale); });
  if (!metadata ||
      GetCheckOutState(*metadata, save.auth) == CheckOutState::CheckedOutByCurrentUser) {
    RememberSavedWhileCheckedOut(*save.path);
  }
  return result;
}

void SharePointDocumentSteps::OfferCheckInOrDiscard(const TPStoragePathname& path) {
  cirrolink::OfferCheckInOrDiscard(path);
}

}  // namespace cirrolink
