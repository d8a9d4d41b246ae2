#include "plugin/lifecycle.h"

#include "core/accounts/account_manager.h"
#include "core/messages/icons.h"
#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "core/storage/registry.h"
#include "filesystem/cache/cache_manager.h"
#include "filesystem/file_system.h"
#include "filesystem/transfer/conflicted_copy.h"
#include "host/protected.h"
#include "host/tables.h"
#include "plugin/connector_records.h"
#include "plugin/connectors.h"
#include "plugin/test_hooks.h"

namespace cirrolink {

bool Initialise() {
  host::Attempt(LoadLanguageResources);  // Failing that, the texts are the plug-in's own.
  FillStorageRegistry();
  GetAccountManager(/*load=*/false);
  const bool registered = RegisterConnectorsWithHost(CreateFileSystem());
  if (host::IsFeatureTableAvailable()) RegisterTestHooks();
  return registered;
}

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
