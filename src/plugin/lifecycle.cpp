#include "plugin/lifecycle.h"

#include "core/messages/icons.h"
#include "core/messages/messages.h"
#include "core/messages/resource_module.h"
#include "host/protected.h"

namespace cirrolink {

bool Initialise() {
  host::Attempt(LoadLanguageResources);  // Failing that, the texts are the plug-in's own.
  return true;
}

void ShutdownObjects() {
  ClearIconCache();
  ForgetStringFilter();
  ForgetLanguageResources();
}

}  // namespace cirrolink
