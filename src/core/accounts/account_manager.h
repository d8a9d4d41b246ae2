#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/accounts/account.h"
#include "core/storage/storage_base.h"

namespace cirrolink {

// Owns every signed-in account, under its connector's key and the id that the host's account store
// gave it. It listens to the connectors, and signs an account out when its service refuses it.
//
// A lookup answers null or an empty text when nothing matches. An account stays valid until it is
// replaced or removed, which only a sign-in or an unlink does.
class TPStorageAccountManager final : public TPStorageListener {
 public:
  TPStorageAccountManager() = default;
  ~TPStorageAccountManager() override;

  // Reads the host's store, the first time only. An entry that is damaged is left out.
  void LoadAllAccounts();
  // Replaces an account of the same id. Neither of the two writes to the host's store.
  void AddAccount(const std::string& account_id, std::unique_ptr<StorageAccount> account);
  bool RemoveAccount(const std::string& connector_key, const std::string& account_id);

  void OnStorageEvent(const std::string& connector_key, const std::string& account_id) override;

  // Writes the account back over the host's entry of its id, as after a change of its tokens. One
  // that the host's store no longer holds was unlinked meanwhile, by another run of the host on
  // the profile: it is not stored again, which would add it anew, and it loses its tokens for
  // every holder. Answers false for such an account alone; a store that fails is not reported.
  bool StoreAgain(const StorageAccount& account);

  StorageAccount* FindAccount(const std::string& connector_key,
                              const std::string& account_id) const;
  AuthInfoPtr GetAccount(const std::string& connector_key, const std::string& account_id) const;

  StorageAccount* FindAccountByUserId(std::string_view connector_key,
                                      std::string_view user_id) const;
  // By connector key and user id, so that a copy of an auth info finds its account too.
  StorageAccount* FindAccountByAuthInfo(const TPStorageAuthInfo& auth) const;
  StorageAccount* FindAccountByAuthInfo(const AuthInfoPtr& auth) const;
  std::string AccountKeyForAuthInfo(const AuthInfoPtr& auth) const;

  StorageAccount* FindAccountByLabel(std::string_view connector_key, std::string_view label) const;
  // The user name that others know an account by is its tooltip.
  StorageAccount* FindAccountByUserName(std::string_view connector_key,
                                        std::string_view name) const;
  StorageAccount* FindAccountBySiteHost(std::string_view connector_key, std::string_view url) const;

  struct Counts {
    int personal = 0;
    int business = 0;
  };
  // Adds the connector's accounts to `counts`.
  void CountAccounts(std::string_view connector_key, Counts& counts) const;

  // What an account keeps while it is browsed. Without an account the getters answer empty values
  // and the setters do nothing.

  AccountListingState GetListingState(const AuthInfoPtr& auth) const;
  // Notes `listing` as the page of that folder which the host is reading now.
  void SetListingPage(const AuthInfoPtr& auth, std::string folder_id, AssetMetadataPtr listing);
  // Forgets the listing in progress, and keeps the sort order.
  void RestartPaging(const AuthInfoPtr& auth);
  // Forgets it and sets the sort order. Answers whether there is such an account.
  bool SetAccountPaths(const AuthInfoPtr& auth, std::string sort_field, std::string sort_direction);

  AssetMetadataPtr GetAccountShared(const AuthInfoPtr& auth) const;
  void SetAccountShared(const AuthInfoPtr& auth, AssetMetadataPtr metadata);

 private:
  using Accounts = std::map<std::pair<std::string, std::string>, std::unique_ptr<StorageAccount>>;

  void LoadConnectorAccounts(const std::string& connector_key);
  std::string IdOf(const StorageAccount& account) const;
  StorageAccount* FindFirst(std::string_view connector_key,
                            const std::function<bool(const StorageAccount&)>& matches) const;

  Accounts accounts_;
  bool loaded_ = false;
};

// The process-wide manager, made on first use and with the stored accounts loaded unless `load` is
// false.
TPStorageAccountManager& GetAccountManager(bool load = true);
void DeleteAccountManager();

// Sends the number of the connector's accounts to the host's analytics.
void LogAccountState(const TPStorageConstants& connector, const std::string& event);

// False only for Google Drive under the automation harness.
bool IsRevocationAllowed(std::string_view connector_key);

}  // namespace cirrolink
