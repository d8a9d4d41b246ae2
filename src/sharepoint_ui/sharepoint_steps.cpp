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

SharePointDocumentSteps::~SharePointDocumentSteps() { ForgetSPDocumentStates(); }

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
  StorageResult answer = PromptCheckOutBeforeSave(save);
  if (answer == StorageResult::Success) {
    answer = PromptDocProperties(save.auth, *save.path, save.is_new, save.properties_changed);
  }
  // An upload that fails may still have been stored, so its check-out may hold work from now on.
  if (answer == StorageResult::Success) ForgetCheckedOutHere(save.path->uri.GetId());
  return answer;
}

StorageResult SharePointDocumentSteps::AfterUpload(const SaveInProgress& save) {
  StorageResult result = StorageResult::Success;
  if (save.properties_changed) {
    if (TPStorageBase* connector = save.path->connector()) {
      result = connector->UploadCustomMetadata(save.auth, save.path->uri);
    }
  }
  // What becomes of the check-out changes nothing of the save's result.
  ReleaseCheckOutOfSave(save);
  // Metadata that could not tell whose check-out it is comes stale, and is read again here, so
  // that the submenu knows the check-out. The close reads it again if this fails.
  host::Attempt([&] { GetSharePointMetadataForPath(*save.path, MetadataFetch::kIfStale); });
  return result;
}

void SharePointDocumentSteps::OfferCheckInOrDiscard(const TPStoragePathname& path) {
  cirrolink::OfferCheckInOrDiscard(path);
}

}  // namespace cirrolink
