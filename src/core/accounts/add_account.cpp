#include "core/accounts/add_account.h"

#include <memory>
#include <utility>

#include "core/accounts/account_manager.h"
#include "core/accounts/sign_in.h"
#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "core/storage/registry.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

using AccountId = std::optional<std::string>;

// Puts the account into the host's store and the manager, in place of the same user's old one.
AccountId Adopt(TPStorageBase& connector, std::unique_ptr<StorageAccount> account) {
  TPStorageAccountManager& manager = GetAccountManager();
  const StorageAccount* old = manager.FindAccountByAuthInfo(account->auth);
  if (old && !old->HasNoAuthInfo() && IsRevocationAllowed(account->connector_key) &&
      !connector.SharesGrant(*old->auth, *account->auth)) {
    connector.RevokeAccess(old->auth);
  }

  AccountId id = account->Store();
  if (!id) return std::nullopt;

  const bool is_business = account->is_business;
  manager.AddAccount(*id, std::move(account));
  LogAnalyticsEvent(connector.constants().GetConnectorName(), "AddedAccountType",
                    is_business ? "Business" : "Personal");
  LogAccountState(connector.constants(), "AccountState_AfterAdding");
  return id;
}

AccountId SignInAndAdd(TPStorageBase& connector, const AccountRequest& request,
                       host::CabinetView parameters) {
  const TPStorageConstants& constants = connector.constants();
  const AuthInfoPtr auth = constants.UsesOAuthSignIn()
                               ? SignInWithBrowserWorkflow(connector, parameters)
                               : std::make_shared<TPStorageAuthInfo>(constants.GetConnectorKey());
  if (!auth) return std::nullopt;

  std::unique_ptr<StorageAccount> account;
  const StorageResult result = connector.CreateAccount(auth, request, account);
  if (result == StorageResult::Success && account) {
    if (AccountId id = Adopt(connector, std::move(account))) return id;
  }

  if (result == StorageResult::EndpointGone) {
    ShowOutdatedVersionAlert();
  } else if (result == StorageResult::Forbidden) {
    ShowAccessDeniedAlert();
  } else {
    ShowAddAccountErrorAlert();
  }
  return std::nullopt;
}

// Merges what the harness supplies into a stored account.
AccountId SyncAccountAfterSignIn(const std::string& connector_key, host::CabinetView changes,
                                 const AccountId& id) {
  const StorageAccount* old = id ? GetAccountManager().FindAccount(connector_key, *id) : nullptr;
  if (!old || !changes) return std::nullopt;

  const host::Cabinet info = old->WriteToCabinet();
  host::CopyCabinetDeep(changes, info);
  auto account = StorageAccount::ReadFromCabinet(connector_key, info);
  if (account->Store() != id) return std::nullopt;

  GetAccountManager().AddAccount(*id, std::move(account));
  return id;
}

}  // namespace

AccountId AddAccountStep(const std::string& connector_key, host::CabinetView parameters) {
  const AccountRequest request = {parameters.GetText("sharepointSite").value_or(""),
                                  parameters.GetText("connectorDisplayName")};
  const bool is_sharepoint = connector_key == kSharePointKey;
  if (is_sharepoint && request.site_url.empty()) {
    ShowAddAccountErrorAlert();
    return std::nullopt;
  }

  TPStorageBase* connector = FindStorage(connector_key);
  if (!connector) return std::nullopt;

  if (is_sharepoint && request.display_name &&
      GetAccountManager().FindAccountByLabel(connector_key, *request.display_name)) {
    ShowMessageAlert(velmora::AlertIcon::kCaution, velmora::AlertButtons::kOk,
                     MessageId::kAccountNameExists, *request.display_name);
    return std::nullopt;
  }

  if (IsSignInAutomated()) {
    const auto step = parameters.GetString(kAuthStepKey);
    const host::CabinetView info = parameters.GetCabinet(kAccountInfoKey);
    if (step == "getAuthURL") {
      parameters.PutText("authLaunchURL", BuildAuthorizeUrl(connector->constants(), parameters));
      return std::nullopt;
    }
    if (step == "updateAcccountInfo") {
      return SyncAccountAfterSignIn(connector_key, info, parameters.GetText("accountId"));
    }
    if (step == kConfigureAccountStep && info) {
      auto account = host::Protected(
          nullptr, [&] { return StorageAccount::ReadFromCabinet(connector_key, info); });
      if (account) return Adopt(*connector, std::move(account));
    }
  }
  return SignInAndAdd(*connector, request, parameters);
}

}  // namespace cirrolink
