/*
 * Unlinks an account, finds its root, and builds the path of one of its items. Each function looks
 * up the connector in the storage registry and the account in the account manager, and either may
 * be missing. Nothing is kept here between calls; the changes land in the account manager, the
 * cache and the host's preferences.
 */
#include "plugin/account_callbacks.h"

#include "core/accounts/account_manager.h"
#include "core/messages/alerts.h"
#include "core/storage/registry.h"
#include "filesystem/cache/cache_manager.h"
#include "filesystem/path_metadata.h"
#include "host/application.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

bool RevokeOrTellWhyNot(TPStorageBase* connector, const AuthInfoPtr& auth) {
  // A missing connector counts as Failure, so the user gets the general alert and the account
  // stays.
  switch (connector ? connector->RevokeAccess(auth) : StorageResult::Failure) {
    case StorageResult::Success:
    case StorageResult::Unauthorized:  // The grant is gone already.
      return true;
    case StorageResult::NoConnection:
      ShowNoInternetAlert();
      return false;
    case StorageResult::EndpointGone:
      ShowOutdatedVersionAlert();
      return false;
    default:
      ShowRemoveAccountErrorAlert();
      return false;
  }
}

}  // namespace

bool UnlinkAccount(const std::string& connector_key, const std::string& account_id) {
  if (connector_key.empty()) return false;
  TPStorageBase* connector = FindStorage(connector_key);
  const AuthInfoPtr auth = GetAccountManager().GetAccount(connector_key, account_id);
  // An account that is absent or empty, or whose connector does not allow revocation, is forgotten
  // without asking the service.
  const bool must_revoke = auth && !auth->IsEmpty() && IsRevocationAllowed(connector_key);
  if (must_revoke && !RevokeOrTellWhyNot(connector, auth)) return false;

  GetAccountManager().RemoveAccount(connector_key, account_id);
  if (!connector) return true;
  // The account is gone, and the host must hear so whatever comes of these.
  host::Attempt([&] {
    if (connector->IsCacheEnabled()) GetCacheManager().RemoveStore(connector_key, account_id);
  });
  host::Attempt([&] { LogAccountState(connector->constants(), "AccountState_AfterUnlinking"); });
  return true;
}

RootPath GetAccountRootPath(const std::string& connector_key, const std::string& account_id) {
  using enum velmora::RootPathResult;
  if (connector_key.empty() || account_id.empty()) return {kFailure};
  const StorageAccount* account = GetAccountManager().FindAccount(connector_key, account_id);
  // Only SharePoint answers a missing account with a request to sign in again.
  if (!account) return {connector_key == kSharePointKey ? kSignInAgain : kFailure};
  TPStorageBase* connector = FindStorage(connector_key);
  if (!connector) return {kNoRoot};

  // The preference is switched off before the answer goes back, so the sign-in that follows finds
  // it changed.
  if (connector_key == kOneDriveBusinessKey && !connector->NeedsResourceToken(account->auth)) {
    host::VelmViewUserInterface().WriteBoolPreference(host::kGeneralSection,
                                                      "UseOneDriveV2Endpoint", false);
    return {kSignInAgain};
  }

  const std::optional<AssetURI> root = connector->GetRootUri(account->auth);
  if (!root) return {kNoRoot};
  return {kSuccess, MakeSharedPathData(connector_key, account_id, *root)};
}

TPStoragePathname MakePathForItem(const std::string& connector_key, const std::string& account_id,
                                  const std::string& reference) {
  TPStorageBase* connector = FindStorage(connector_key);
  const AuthInfoPtr auth = GetAccountManager().GetAccount(connector_key, account_id);
  if (!connector || !auth) return nullptr;

  // A reference that does not resolve as a URL is tried as an id.
  DocumentIdentity item = {.id = reference};
  // GetMimeType is called for what it writes into item, whose id and drive id address the lookup
  // below; its return value is not used.
  if (connector_key == kSharePointKey) connector->GetMimeType(auth, reference, item);

  AssetMetadataPtr metadata;
  const StorageResult result = connector->GetMetadata(
      auth, AssetURI({.id = item.id, .drive_id = item.drive_id}), metadata, /*want_listing=*/false);
  if (result != StorageResult::Success || !DescribesItem(metadata)) return nullptr;

  // The path is built from the URI that the service reported, not from the reference passed in,
  // and keeps the metadata just fetched.
  TPStoragePathname path = MakeSharedPathData(connector_key, account_id, metadata->GetUri());
  path->keptMetadata = metadata;
  return path;
}

}  // namespace cirrolink
