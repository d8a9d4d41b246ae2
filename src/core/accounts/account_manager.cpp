#include "core/accounts/account_manager.h"

#include <fmt/core.h>

#include "core/messages/log.h"
#include "core/storage/registry.h"
#include "core/storage/settings.h"
#include "core/text/strings.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {
namespace {

std::unique_ptr<TPStorageAccountManager> account_manager;

// Calls `visit` with each entry of the connector's record in the host's store, by the entries and
// not by the count, which a damaged store could make endless. May raise.
void ForEachStoredEntry(const std::string& connector_key,
                        const std::function<void(host::CabinetView entry)>& visit) {
  const host::Cabinet record(host::VelmViewUserInterface().LoadConnectorAccounts(
      host::MakeText(connector_key).get(), nullptr));
  const std::int32_t count = record.GetInteger("count", 0);
  const host::CabinetView entries = record.GetCabinet("accounts");
  for (const auto& named_entry : entries.Entries()) {
    const std::string& name = named_entry.first;
    const std::int64_t index = ParseLeadingInteger(name);
    if (index < 0 || index >= count || name != std::to_string(index)) continue;
    visit(entries.GetCabinet(name.c_str()));
  }
}

}  // namespace

TPStorageAccountManager::~TPStorageAccountManager() {
  for (const std::string& key : GetStorageKeys()) FindStorage(key)->RemoveListener(this);
}

void TPStorageAccountManager::LoadAllAccounts() {
  if (std::exchange(loaded_, true)) return;
  for (const std::string& key : GetStorageKeys()) {
    FindStorage(key)->AddListener(this);
    host::Attempt([&] { LoadConnectorAccounts(key); });
  }
}

void TPStorageAccountManager::LoadConnectorAccounts(const std::string& connector_key) {
  ForEachStoredEntry(connector_key, [&](host::CabinetView entry) {
    host::Attempt([&] {
      AddAccount(entry.GetText("id").value_or(""),
                 StorageAccount::ReadFromCabinet(connector_key, entry.GetCabinet("info")));
    });
  });
}

void TPStorageAccountManager::AddAccount(const std::string& account_id,
                                         std::unique_ptr<StorageAccount> account) {
  if (!account || account_id.empty()) return;
  Accounts::key_type key(account->connector_key, account_id);
  accounts_[std::move(key)] = std::move(account);
}

bool TPStorageAccountManager::RemoveAccount(const std::string& connector_key,
                                            const std::string& account_id) {
  return accounts_.erase({connector_key, account_id}) > 0;
}

void TPStorageAccountManager::OnStorageEvent(const std::string& connector_key,
                                             const std::string& account_id) {
  const StorageAccount* account = FindAccount(connector_key, account_id);
  if (!account || account->HasNoAuthInfo()) return;
  account->ReleaseAuthInfo();
  StoreAgain(*account);
}

bool TPStorageAccountManager::StoreAgain(const StorageAccount& account) {
  const std::string id = IdOf(account);
  // A store that cannot be read cannot tell that it holds the account.
  const bool held = !id.empty() && host::Protected(false, [&] {
    bool found = false;
    ForEachStoredEntry(account.connector_key, [&](host::CabinetView entry) {
      found = found || entry.GetText("id") == id;
    });
    return found;
  });
  if (!held) {
    account.ReleaseAuthInfo();
    return false;
  }
  account.Store();
  return true;
}

std::string TPStorageAccountManager::IdOf(const StorageAccount& account) const {
  for (const auto& [key, each] : accounts_) {
    if (each.get() == &account) return key.second;
  }
  return {};
}

StorageAccount* TPStorageAccountManager::FindAccount(const std::string& connector_key,
                                                     const std::string& account_id) const {
  const auto entry = accounts_.find({connector_key, account_id});
  return entry == accounts_.end() ? nullptr : entry->second.get();
}

AuthInfoPtr TPStorageAccountManager::GetAccount(const std::string& connector_key,
                                                const std::string& account_id) const {
  const StorageAccount* account = FindAccount(connector_key, account_id);
  return account ? account->auth : nullptr;
}

StorageAccount* TPStorageAccountManager::FindFirst(
    std::string_view connector_key,
    const std::function<bool(const StorageAccount&)>& matches) const {
  for (const auto& [key, account] : accounts_) {
    if (key.first == connector_key && matches(*account)) return account.get();
  }
  return nullptr;
}

StorageAccount* TPStorageAccountManager::FindAccountByUserId(std::string_view connector_key,
                                                             std::string_view user_id) const {
  return FindFirst(connector_key,
                   [&](const StorageAccount& account) { return account.user_id == user_id; });
}

StorageAccount* TPStorageAccountManager::FindAccountByAuthInfo(
    const TPStorageAuthInfo& auth) const {
  return FindAccountByUserId(auth.connector_key(), auth.user_id());
}

StorageAccount* TPStorageAccountManager::FindAccountByAuthInfo(const AuthInfoPtr& auth) const {
  return auth ? FindAccountByAuthInfo(*auth) : nullptr;
}

std::string TPStorageAccountManager::AccountKeyForAuthInfo(const AuthInfoPtr& auth) const {
  const StorageAccount* wanted = FindAccountByAuthInfo(auth);
  return wanted ? IdOf(*wanted) : std::string();
}

StorageAccount* TPStorageAccountManager::FindAccountByLabel(std::string_view connector_key,
                                                            std::string_view label) const {
  if (label.empty()) return nullptr;
  return FindFirst(connector_key,
                   [&](const StorageAccount& account) { return account.label == label; });
}

StorageAccount* TPStorageAccountManager::FindAccountByUserName(std::string_view connector_key,
                                                               std::string_view name) const {
  if (name.empty()) return nullptr;
  return FindFirst(connector_key,
                   [&](const StorageAccount& account) { return account.tooltip == name; });
}

StorageAccount* TPStorageAccountManager::FindAccountBySiteHost(std::string_view connector_key,
                                                               std::string_view url) const {
  const std::string site_host = UrlHost(url);
  if (site_host.empty()) return nullptr;
  return FindFirst(connector_key, [&](const StorageAccount& account) {
    return UrlHost(account.site_url) == site_host;
  });
}

void TPStorageAccountManager::CountAccounts(std::string_view connector_key, Counts& counts) const {
  for (const auto& [key, account] : accounts_) {
    if (key.first == connector_key) ++(account->is_business ? counts.business : counts.personal);
  }
}

AccountListingState TPStorageAccountManager::GetListingState(const AuthInfoPtr& auth) const {
  const StorageAccount* account = FindAccountByAuthInfo(auth);
  return account ? account->listing_state : AccountListingState();
}

void TPStorageAccountManager::SetListingPage(const AuthInfoPtr& auth, std::string folder_id,
                                             AssetMetadataPtr listing) {
  StorageAccount* account = FindAccountByAuthInfo(auth);
  if (!account) return;
  AccountListingState& state = account->listing_state;
  state.listed_folder = std::move(folder_id);
  state.next_page_url = listing ? listing->GetNextPageUrl() : "";
  state.listing = std::move(listing);
}

void TPStorageAccountManager::RestartPaging(const AuthInfoPtr& auth) {
  SetListingPage(auth, {}, nullptr);
}

bool TPStorageAccountManager::SetAccountPaths(const AuthInfoPtr& auth, std::string sort_field,
                                              std::string sort_direction) {
  StorageAccount* account = FindAccountByAuthInfo(auth);
  if (!account) return false;
  account->listing_state = {.sort_field = std::move(sort_field),
                            .sort_direction = std::move(sort_direction)};
  return true;
}

AssetMetadataPtr TPStorageAccountManager::GetAccountShared(const AuthInfoPtr& auth) const {
  const StorageAccount* account = FindAccountByAuthInfo(auth);
  return account ? account->shared_metadata : nullptr;
}

void TPStorageAccountManager::SetAccountShared(const AuthInfoPtr& auth, AssetMetadataPtr metadata) {
  if (StorageAccount* account = FindAccountByAuthInfo(auth)) {
    account->shared_metadata = std::move(metadata);
  }
}

TPStorageAccountManager& GetAccountManager(bool load) {
  if (!account_manager) account_manager = std::make_unique<TPStorageAccountManager>();
  if (load) account_manager->LoadAllAccounts();
  return *account_manager;
}

void DeleteAccountManager() { account_manager.reset(); }

void LogAccountState(const TPStorageConstants& connector, const std::string& event) {
  const std::string key = connector.GetConnectorKey();
  TPStorageAccountManager::Counts counts;
  if (key == kOneDriveKey || key == kOneDriveBusinessKey) {
    GetAccountManager().CountAccounts(kOneDriveKey, counts);
    GetAccountManager().CountAccounts(kOneDriveBusinessKey, counts);
  } else {
    GetAccountManager().CountAccounts(key, counts);
  }
  LogAnalyticsEvent(connector.GetConnectorName(), event,
                    fmt::format("{}P, {}B", counts.personal, counts.business));
}

bool IsRevocationAllowed(std::string_view connector_key) {
  return !(connector_key == kGoogleDriveKey && host::IsAutomationModeOn());
}

}  // namespace cirrolink
