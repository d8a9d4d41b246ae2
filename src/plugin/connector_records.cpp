/*
 * Builds the records of callbacks through which the host adds, unlinks and browses a connector's
 * accounts, and registers them. The callbacks are shared by all connectors: the host passes a key
 * or a path, and they look up the rest on each call. Their work runs inside host::Protected, whose
 * first argument is the answer when that work raises. The records and their texts stay in holders
 * from registration until FreeHostConnectorRecords.
 */
#include "plugin/connector_records.h"

#include <algorithm>
#include <vector>

#include "core/accounts/account_manager.h"
#include "core/accounts/add_account.h"
#include "core/storage/registry.h"
#include "filesystem/storage_path.h"
#include "host/application.h"
#include "host/memory.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"
#include "plugin/account_callbacks.h"
#include "plugin/open_by_url.h"

namespace cirrolink {
namespace {

using velmora::Bool16;
using velmora::HostCabinet;
using velmora::HostConnectorRecord;
using velmora::HostConnectorUrlRecord;
using velmora::HostPath;
using velmora::HostText;
using velmora::RootPathResult;

// The record points at the two texts without owning them, so all of them must live and die
// together.
struct HostConnectorRecordHolder {
  host::Text key;
  host::Text display_name;
  host::Memory<HostConnectorRecord> record;
  host::Memory<HostConnectorUrlRecord> url_record;
};

std::vector<HostConnectorRecordHolder> holders;

std::string Utf8(host::TextView text) { return text.ToUtf8(); }

Bool16 AddAccountCallback(HostText key, HostText account_id, HostCabinet parameters) {
  return host::Protected(false, [&] {
    // Without an account_id to write to, no sign-in is started. The host's text is changed only
    // when the sign-in yields an id.
    const auto id = account_id ? AddAccountStep(Utf8(key), parameters) : std::nullopt;
    if (id) host::TextView(account_id).Assign(*id);
    return id.has_value();
  });
}

Bool16 IsConnectorEnabledCallback(HostText key) {
  return host::Protected(false, [&] {
    const TPStorageBase* connector = FindStorage(Utf8(key));
    return connector && connector->IsEnabled();
  });
}

Bool16 UnlinkAccountCallback(HostText key, HostText account_id) {
  return host::Protected(false,
                         [&] { return account_id && UnlinkAccount(Utf8(key), Utf8(account_id)); });
}

RootPathResult RootPathCallback(HostText key, HostText account_id, HostPath* path) {
  return host::Protected(RootPathResult::kFailure, [&] {
    // A null path is answered with the default RootPath, which is kFailure, before anything is
    // looked up.
    const RootPath root = path ? GetAccountRootPath(Utf8(key), Utf8(account_id)) : RootPath();
    if (root.path) *path = ToHostPath(root.path);
    return root.result;
  });
}

bool HasConnectorApi() { return host::VelmViewUserInterface().GetConnectorApiVersion() != 0; }

Bool16 ItemPathCallback(const char* key, const char* account_id, const char* item, HostPath* path) {
  return host::Protected(false, [&] {
    if (!HasConnectorApi() || !key || !account_id || !item || !path) return false;
    const TPStoragePathname found = MakePathForItem(key, account_id, item);
    if (found) *path = ToHostPath(found);
    return found != nullptr;
  });
}

// Answers whether the account's listing has a further page, that is, whether a next-page URL is
// stored for it.
Bool16 GetAccountValueCallback(HostPath path) {
  return host::Protected(false, [&] {
    const AuthInfoPtr auth = PathHandle::Get(path)->auth();
    return !GetAccountManager().GetListingState(auth).next_page_url.empty();
  });
}

Bool16 SetAccountValueCallback(HostPath path, const char* field, const char* order) {
  return host::Protected(false, [&] {
    const AuthInfoPtr auth = PathHandle::Get(path)->auth();
    return GetAccountManager().SetAccountPaths(auth, field ? field : "", order ? order : "");
  });
}

// 0 stands for an exception or a missing account_id, and 1 for a token written into parameters.
std::int16_t OpenByUrlCallback(HostText key, HostText account_id, HostCabinet parameters) {
  return host::Protected(std::int16_t{0}, [&]() -> std::int16_t {
    if (!account_id) return 0;
    return OpenFileByUrl(Utf8(key), Utf8(account_id), parameters);
  });
}

// The texts are made first because the record stores their raw pointers. Callbacks that the host
// does not support are left null, which is decided once here and not revisited.
HostConnectorRecordHolder CreateHostConnectorRecords(const TPStorageConstants& constants) {
  HostConnectorRecordHolder holder = {host::MakeText(constants.GetConnectorKey()),
                                      host::MakeText(constants.GetDisplayName())};
  const bool host_asks_for_pages = host::IsMetadataCacheEnabled();
  holder.record = host::CopyToHost(HostConnectorRecord{
      .size = sizeof(HostConnectorRecord),
      .key = holder.key.get(),
      .display_name = holder.display_name.get(),
      .add_account = AddAccountCallback,
      .unlink_account = UnlinkAccountCallback,
      .is_enabled = IsConnectorEnabledCallback,
      .get_root_path = RootPathCallback,
      .registration_flag = constants.GetRegistrationFlag(),
      .get_item_path = HasConnectorApi() ? ItemPathCallback : nullptr,
      .has_next_page = host_asks_for_pages ? GetAccountValueCallback : nullptr,
      .set_sort_order = host_asks_for_pages ? SetAccountValueCallback : nullptr,
  });
  holder.url_record = host::CopyToHost(HostConnectorUrlRecord{
      .size = sizeof(HostConnectorUrlRecord), .open_by_url = OpenByUrlCallback});
  return holder;
}

}  // namespace

bool RegisterConnectorWithHost(const TPStorageBase& connector, velmora::Atom file_system) {
  // The holder is stored before the host sees its pointers, and stays even if the host refuses.
  // The host accepts by answering zero.
  const auto& holder = holders.emplace_back(CreateHostConnectorRecords(connector.constants()));
  return host::VelmViewUserInterface().RegisterConnector(file_system, holder.record.get(),
                                                         holder.url_record.get(), nullptr) == 0;
}

bool RegisterConnectorsWithHost(velmora::Atom file_system) {
  // The keys come from the registry itself, so the result of FindStorage is dereferenced without a
  // check. Connectors accepted before a refusal stay registered.
  return std::ranges::all_of(GetStorageKeys(), [&](const std::string& key) {
    return RegisterConnectorWithHost(*FindStorage(key), file_system);
  });
}

// The host was given these addresses, so it must not use them afterwards. The emptied vector can
// take a new registration.
void FreeHostConnectorRecords() { holders.clear(); }

}  // namespace cirrolink
