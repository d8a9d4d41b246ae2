/*
 * Takes the host through a chain of callbacks, each handing over the next: Greet gives out
 * SetUpHostTables, which gives out HandshakeCallback, which fills in the callbacks for tables,
 * start and unload. SetUpHostTables imports the core tables before it makes the first host
 * callback.
 */
#include "plugin/handshake.h"

#include <algorithm>

#include "host/protected.h"
#include "host/tables.h"
#include "platform/platform.h"
#include "plugin/lifecycle.h"

namespace cirrolink {
namespace {

using velmora::Bool16;
using velmora::kHandshakeVersion;

// There are no tables to export, so the answer is plain success.
Bool16 ExportTablesCallback() { return true; }

Bool16 ImportTablesCallback() { return host::Protected(false, host::ImportLateTables); }

Bool16 InitCallback() { return host::Protected(false, Initialise); }

Bool16 UnloadCallback() {
  // The host hears success whatever becomes of the shutdown.
  host::Attempt(ShutdownObjects);
  return true;
}

Bool16 HandshakeCallback(std::uint32_t version, velmora::HostHandshakeRecord* record) {
  if (version != kHandshakeVersion || !record) return false;

  record->extension_name = host::AtomOf("Cirrolink");
  record->export_tables = host::MakeCallback(ExportTablesCallback);
  record->import_tables = host::MakeCallback(ImportTablesCallback);
  record->initialise = host::MakeCallback(InitCallback);
  record->unload = host::MakeCallback(UnloadCallback);
  return true;
}

Bool16 SetUpHostTables(std::uint32_t version, velmora::HostSetupRecord* record) {
  if (version != kHandshakeVersion || !record || record->version != kHandshakeVersion) return false;
  if (!record->core || !host::ImportSetupTables(record->extension_id, record->core)) return false;

  record->handshake = host::MakeCallback(HandshakeCallback);
  return true;
}

}  // namespace

Bool16 Greet(std::uint32_t requested_version, std::uint32_t* granted_version,
             velmora::SetupProc* setup, const velmora::HostData* data) {
  if (!granted_version || !setup) return false;

  *granted_version = std::min(requested_version, kHandshakeVersion);
  *setup = SetUpHostTables;
  // On Windows this replaces the handle that DllMain stored; without data, that one stays in use.
  if (data) platform::SetOwnModule(data->module);
  return true;
}

}  // namespace cirrolink
