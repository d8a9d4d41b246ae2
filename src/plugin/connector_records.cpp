#include "plugin/connector_records.h"

#include <algorithm>
#include <vector>

#include "core/accounts/add_account.h"
#include "core/storage/registry.h"
#include "host/memory.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {
namespace {

using velmora::Bool16;
using velmora::HostCabinet;
using velmora::HostConnectorRecord;
using velmora::HostConnectorUrlRecord;
using velmora::HostText;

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

HostConnectorRecordHolder CreateHostConnectorRecords(const TPStorageConstants& constants) {
  HostConnectorRecordHolder holder = {host::MakeText(constants.GetConnectorKey()),
                                      host::MakeText(constants.GetDisplayName())};
  holder.record = host::CopyToHost(HostConnectorRecord{
      .size = sizeof(HostConnectorRecord),
      .key = holder.key.get(),
      .display_name = holder.display_name.get(),
      .add_account = AddAccountCallback,
      .is_enabled = IsConnectorEnabledCallback,
      .registration_flag = constants.GetRegistrationFlag(),
  });
  holder.url_record =
      host::CopyToHost(HostConnectorUrlRecord{.size = sizeof(HostConnectorUrlRecord)});
  return holder;
}

}  // namespace

bool RegisterConnectorWithHost(const TPStorageBase& connector, velmora::Atom file_system) {
  const auto& holder = holders.emplace_back(CreateHostConnectorRecords(connector.constants()));
  return host::VelmViewUserInterface().RegisterConnector(file_system, holder.record.get(),
                                                         holder.url_record.get(), nullptr) == 0;
}

bool RegisterConnectorsWithHost(velmora::Atom file_system) {
  return std::ranges::all_of(GetStorageKeys(), [&](const std::string& key) {
    return RegisterConnectorWithHost(*FindStorage(key), file_system);
  });
}

void FreeHostConnectorRecords() { holders.clear(); }

}  // namespace cirrolink
