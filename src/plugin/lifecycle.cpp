#include "plugin/lifecycle.h"

#include "core/accounts/account_manager.h"
#include "core/messages/icons.h"
#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "plugin/connector_records.h"

namespace cirrolink {

bool Initialise() {
  host::Attempt(LoadLanguageResources);  // Failing that, the texts are the plug-in's own.
  GetAccountManager(/*load=*/false);
  return true;
}

void ShutdownObjects() {
  DeleteAccountManager();
  FreeHostConnectorRecords();
  DeleteStorageRegistry();
  ClearIconCache();
  ForgetStringFilter();
  ForgetLanguageResources();
}

}  // namespace cirrolink
