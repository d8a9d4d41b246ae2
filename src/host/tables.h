// The function tables that the plug-in imports from the host.

#pragma once

#include <cstdint>

#include "velmora/automation.h"
#include "velmora/core.h"
#include "velmora/dialogs.h"
#include "velmora/documents.h"
#include "velmora/extra.h"
#include "velmora/inet.h"
#include "velmora/support.h"
#include "velmora/user_interface.h"
#include "velmora/view.h"
#include "velmora/win.h"

namespace cirrolink::host {

struct ImportedTable {
  const void* table = nullptr;
  std::uint32_t version = 0;  // As the host granted it.
};

struct Tables {
  velmora::ExtensionId extension_id = 0;

  ImportedTable core, support, pd_model, view, win, extra, dialogs;
  ImportedTable core_tool, user_interface, feature, inet;
  // The host expects a module to import these, although none of their operations is called.
  ImportedTable xob, pdf_edit_write, pdf_edit_read, pd_sys_font, page_content, pds_write, pds_read;
};

// Written by the two imports below, and only read after that.
inline Tables imported_tables;

// The two rounds of importing, at setup and when the host asks for it. Each answers whether every
// table that the plug-in cannot do without was granted.
bool ImportSetupTables(velmora::ExtensionId extension_id, const velmora::CoreTable* core);
bool ImportLateTables();

// Asks for a table by its minimum version, or version by version when the host cannot tell which
// one it granted.
bool RequestHostTable(const char* name, std::uint32_t minimum_version, ImportedTable& imported);

// Whether the host has its feature table. The answer is kept until `force` asks again.
bool IsFeatureTableAvailable(bool force = false);

template <class Table>
const Table* As(const ImportedTable& imported) {
  return static_cast<const Table*>(imported.table);
}

inline const auto& Core() { return *As<velmora::CoreTable>(imported_tables.core); }
inline const auto& CoreTool() { return *As<velmora::CoreToolTable>(imported_tables.core_tool); }
inline const auto& VelmSupport() { return *As<velmora::VelmSupportTable>(imported_tables.support); }
inline const auto& QBExtra() { return *As<velmora::QBExtraTable>(imported_tables.extra); }
inline const auto& VelmView() { return *As<velmora::VelmViewTable>(imported_tables.view); }
inline const auto& Win() { return *As<velmora::WinTable>(imported_tables.win); }
inline const auto& PDModel() { return *As<velmora::PDModelTable>(imported_tables.pd_model); }
inline const auto& VelmViewUserInterface() {
  return *As<velmora::VelmViewUserInterfaceTable>(imported_tables.user_interface);
}

// A host need not have these: null when it does not.
inline const auto* UITCORE() { return As<velmora::UITCORETable>(imported_tables.dialogs); }
inline const auto* FeatHFT() { return As<velmora::FeatHFTTable>(imported_tables.feature); }
inline const auto* InetAxes() { return As<velmora::InetAxesTable>(imported_tables.inet); }

inline velmora::ExtensionId ExtensionId() { return imported_tables.extension_id; }

inline velmora::Atom AtomOf(const char* name) { return Core().AtomFromString(name); }

template <class Function>
Function* MakeCallback(Function* routine) {
  return reinterpret_cast<Function*>(
      Core().MakeCallback(ExtensionId(), reinterpret_cast<velmora::Routine>(routine)));
}

}  // namespace cirrolink::host
