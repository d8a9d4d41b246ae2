#include "core/accounts/account.h"

#include <utility>

#include "core/messages/messages.h"
#include "core/storage/registry.h"
#include "core/text/strings.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {
namespace {

constexpr std::pair<const char*, std::string StorageAccount::*> kTextFields[] = {
    {"userId", &StorageAccount::user_id},   {"userName", &StorageAccount::user_name},
    {"label", &StorageAccount::label},      {"tooltip", &StorageAccount::tooltip},
    {"siteUrl", &StorageAccount::site_url}, {"siteId", &StorageAccount::site_id},
};

constexpr char kRootContextKey[] = "spRootContext";
constexpr char kUrlTypeKey[] = "urlType";
constexpr char kDriveIdKey[] = "spDriveId";
constexpr char kRelativePathKey[] = "spRelativePath";
constexpr char kClientDataKey[] = "clientData";
constexpr char kAccountTypeKey[] = "accountType";
constexpr char kAccountDataKey[] = "accountData";

void PutUnlessEmpty(host::CabinetView cabinet, const char* key, const std::string& text) {
  if (!text.empty()) cabinet.PutText(key, text);
}

std::string DefaultLabel(const TPStorageConstants& constants, const StorageAccount& account,
                         const std::string& organization) {
  std::string kind = constants.GetLocalizedLabel();
  if (account.is_business) {
    kind =
        organization.empty() ? LoadLocalizedString(MessageId::kAccountLabelBusiness) : organization;
  }
  const std::string label =
      ReplaceAll("${LABEL}$ (${TYPE}$)", "${LABEL}$", constants.GetDisplayName());
  return ReplaceAll(label, "${TYPE}$", kind);
}

// The last step of making an account either way.
void BindUser(StorageAccount& account) {
  if (account.user_id.empty() || !FindStorage(account.connector_key)) {
    host::RaiseHostError(velmora::kNoError);
  }
  account.user_id = FilterIdentifier(account.user_id);
  if (account.auth) account.auth->set_user_id(account.user_id);
}

}  // namespace

std::string FilterIdentifier(std::string_view text) {
  constexpr std::int32_t kIdentifierFilter = 3;
  const host::Text filtered = host::MakeText(text);
  filtered.ApplyFilter(kIdentifierFilter);
  return filtered.ToUtf8();
}

std::unique_ptr<StorageAccount> StorageAccount::Create(const AuthInfoPtr& auth,
                                                       AccountProfile profile) {
  host::Require(auth != nullptr);
  auto account = std::make_unique<StorageAccount>(StorageAccount{
      .connector_key = auth->connector_key(),
      .user_id = std::move(profile.user_id),
      .user_name = std::move(profile.user_name),
      .tooltip = std::move(profile.tooltip),
      .is_business = profile.is_business || !profile.organization.empty(),
      .auth = auth,
  });
  BindUser(*account);
  account->label = profile.label ? *profile.label
                                 : DefaultLabel(FindStorage(account->connector_key)->constants(),
                                                *account, profile.organization);
  return account;
}

std::unique_ptr<StorageAccount> StorageAccount::ReadFromCabinet(std::string connector_key,
                                                                host::CabinetView info) {
  auto account = std::make_unique<StorageAccount>();
  account->connector_key = std::move(connector_key);
  for (const auto& [key, field] : kTextFields) (*account).*field = info.GetText(key).value_or("");

  if (const host::CabinetView root = info.GetCabinet(kRootContextKey)) {
    account->site = {static_cast<SiteUrlType>(root.GetInteger(kUrlTypeKey, 0)),
                     root.GetText(kDriveIdKey).value_or(""),
                     root.GetText(kRelativePathKey).value_or("")};
  }
  if (const host::Cabinet client_data = host::Duplicate(info.GetCabinet(kClientDataKey))) {
    account->is_business = client_data.GetBool(kAccountTypeKey, false);
    account->account_data = host::Duplicate(client_data.GetCabinet(kAccountDataKey));
    client_data.Remove(kAccountTypeKey);
    client_data.Remove(kAccountDataKey);
    account->auth = TPStorageAuthInfo::FromCabinet(client_data, account->connector_key);
    // An account that was stored without its tokens is signed out after a restart, too.
    if (client_data.Entries().empty()) account->auth->Clear();
  }
  BindUser(*account);
  return account;
}

host::Cabinet StorageAccount::WriteToCabinet() const {
  host::Cabinet info = host::MakeCabinet();
  for (const auto& [key, field] : kTextFields) PutUnlessEmpty(info, key, this->*field);

  if (site) {
    const host::Cabinet root = host::MakeCabinet();
    root.PutInteger(kUrlTypeKey, static_cast<std::int32_t>(site->url_type));
    PutUnlessEmpty(root, kDriveIdKey, site->drive_id);
    PutUnlessEmpty(root, kRelativePathKey, site->relative_path);
    info.PutCabinet(kRootContextKey, root);
  }

  const host::Cabinet client_data = HasNoAuthInfo() ? host::MakeCabinet() : auth->ToCabinet();
  client_data.PutBool(kAccountTypeKey, is_business);
  client_data.PutCabinet(kAccountDataKey, account_data);
  info.PutCabinet(kClientDataKey, client_data);
  return info;
}

std::optional<std::string> StorageAccount::Store() const {
  return host::Protected(std::nullopt, [&]() -> std::optional<std::string> {
    const host::Text key = host::MakeText(connector_key);
    const host::Text name = host::MakeText(label);
    const host::TextView id = host::VelmViewUserInterface().StoreConnectorAccounts(
        key.get(), name.get(), WriteToCabinet().Release());
    if (id.empty()) return std::nullopt;
    return id.ToUtf8();
  });
}

}  // namespace cirrolink
