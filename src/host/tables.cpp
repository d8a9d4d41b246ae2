#include "host/tables.h"

#include <algorithm>
#include <optional>

#include "velmora/handshake.h"

namespace cirrolink::host {
namespace {

struct SetupEntry {
  const char* name;
  std::uint32_t minimum_version;
  ImportedTable Tables::*slot;
  bool optional = false;
};

constexpr SetupEntry kSetupTables[] = {
    {"Core", 0x50000, &Tables::core},
    {"Xob", 0x60000, &Tables::xob},
    {"PDModel", 0x60000, &Tables::pd_model},
    {"PDFEditWrite", 0x60000, &Tables::pdf_edit_write},
    {"PDFEditRead", 0x60000, &Tables::pdf_edit_read},
    {"PDSysFont", 0x40000, &Tables::pd_sys_font},
    {"PagePDEContent", 0x60000, &Tables::page_content},
    {"VelmView", 0x60000, &Tables::view},
    {"PDSWrite", 0x60000, &Tables::pds_write},
    {"PDSRead", 0x60000, &Tables::pds_read},
    {"Win", 0x50000, &Tables::win},
    {"QBExtra", 0x60000, &Tables::extra},
    {"UITCORE", 0x10000, &Tables::dialogs, true},
};

constexpr std::uint32_t kFallbackVersions[] = {0x50001, 0x50000, 0x40005, 0x40000,
                                               0x20003, 0x20002, 0x20001};

// The first VelmSupport that can tell a table's version, and the first that will do.
constexpr std::uint32_t kSupportWithVersions = 0x60000;
constexpr std::uint32_t kSupportMinimum = 0x80000;

constexpr std::uint32_t kCoreToolMinimum = 0x800D0000;
constexpr std::uint32_t kUserInterfaceMinimum = 0xA0000;
constexpr std::uint32_t kFeatureMinimum = 1;
constexpr std::uint32_t kInetMinimum = 0x90000;

std::optional<bool> feature_table_available;

ImportedTable Request(velmora::Atom name, std::uint32_t minimum_version) {
  const void* unversioned = nullptr;
  if (imported_tables.support.version >= kSupportWithVersions) {
    unversioned = Core().GetTable(name, minimum_version);
    if (unversioned) {
      const std::uint32_t version = VelmSupport().GetTableVersion(unversioned);
      if (version != velmora::kUnknownTableVersion) return {unversioned, version};
    }
  }
  if (unversioned && minimum_version > kFallbackVersions[0]) {
    return {unversioned, kFallbackVersions[0]};
  }
  for (const std::uint32_t version : kFallbackVersions) {
    if (version < minimum_version) break;
    if (const void* table = Core().GetTable(name, version)) return {table, version};
  }
  return {};
}

}  // namespace

bool RequestHostTable(const char* name, std::uint32_t minimum_version, ImportedTable& imported) {
  imported = Request(AtomOf(name), minimum_version);
  return imported.version != 0;
}

bool ImportSetupTables(velmora::ExtensionId extension_id, const velmora::CoreTable* core) {
  Tables& tables = imported_tables;
  tables = {.extension_id = extension_id, .core = {core, velmora::kHandshakeVersion}};
  feature_table_available.reset();

  tables.support.table = Core().GetTable(AtomOf("VelmSupport"), kSupportWithVersions);
  if (tables.support.table) {
    tables.support.version = VelmSupport().GetTableVersion(tables.support.table);
  }
  return RequestHostTable("VelmSupport", kSupportMinimum, tables.support) &&
         std::ranges::all_of(kSetupTables, [&](const SetupEntry& entry) {
           return RequestHostTable(entry.name, entry.minimum_version, tables.*entry.slot) ||
                  entry.optional;
         });
}

bool ImportLateTables() {
  Tables& tables = imported_tables;
  tables.core_tool.table = Core().GetTable(AtomOf("CoreTool"), kCoreToolMinimum);
  if (!VelmSupport().IsTableValid(tables.core_tool.table)) return false;
  tables.core_tool.version = VelmSupport().GetTableVersion(tables.core_tool.table);

  tables.user_interface.table =
      CoreTool().GetTable(AtomOf("VelmViewUserInterface"), kUserInterfaceMinimum);
  if (!tables.user_interface.table) return false;

  tables.feature.table = Core().GetTable(AtomOf("FeatHFT"), kFeatureMinimum);
  tables.inet.table = Core().GetTable(AtomOf("InetAxes"), kInetMinimum);
  return true;
}

bool IsFeatureTableAvailable(bool force) {
  if (force || !feature_table_available) {
    feature_table_available =
        VelmSupport().IsTableValid(Core().GetTable(AtomOf("FeatHFT"), kFeatureMinimum)) != 0;
  }
  return *feature_table_available;
}

}  // namespace cirrolink::host
