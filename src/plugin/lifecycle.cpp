/*
 * Builds the plug-in's shared objects in order and takes them down again. The registry is filled
 * and the file system created before registration, which walks the one and needs the atom of the
 * other.
 */
#include "plugin/lifecycle.h"

#include "core/accounts/account_manager.h"
#include "core/messages/icons.h"
#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "core/storage/registry.h"
#include "filesystem/cache/cache_manager.h"
#include "filesystem/document_steps.h"
#include "filesystem/file_system.h"
#include "filesystem/transfer/conflicted_copy.h"
#include "host/protected.h"
#include "host/tables.h"
#include "plugin/connector_records.h"
#include "plugin/connectors.h"
#include "plugin/test_hooks.h"
#include "sharepoint_ui/sharepoint_steps.h"

namespace cirrolink {

bool Initialise() {
  host::Attempt(LoadLanguageResources);  // Failing that, the texts are the plug-in's own.
  FillStorageRegistry();
  GetAccountManager(/*load=*/false);
  const velmora::Atom file_system = CreateFileSystem();
  SetDocumentSteps("sharepoint", std::make_unique<SharePointDocumentSteps>());
  const bool registered = RegisterConnectorsWithHost(file_system);
  // The hooks are registered even when a connector was refused; the refusal alone decides the
  // answer.
  if (host::IsFeatureTableAvailable()) RegisterTestHooks();
  return registered;
}

// The records' callbacks look up accounts and connectors, so the host must call none of them once
// this has begun.
void ShutdownObjects() {
  ClearCacheManager();
  DeleteFileSystem();
  DeleteAccountManager();
  FreeHostConnectorRecords();
  DeleteStorageRegistry();
  ForgetConflictedCopyNames();
  ForgetTestHooks();
  ClearIconCache();
  ForgetStringFilter();
  ForgetLanguageResources();
}

}  // namespace cirrolink
