/*
 * Picks the module that holds the texts for the host's language and switches the dialog manager to
 * it for the life of a StZOLResourceContext. LoadLanguageResources sets localized_module, which
 * DefaultModule then prefers to the plug-in's own module.
 */
#include "core/messages/resource_module.h"

#include <cstring>

#include "host/protected.h"
#include "host/tables.h"
#include "platform/platform.h"
#include "velmora/resources.h"

namespace cirrolink {
namespace {

using velmora::ModuleHandle;

constexpr char kOwnLanguage[] = "ENU";
constexpr std::uint32_t kWinPrivateMinimum = 0x10000;

ModuleHandle localized_module = nullptr;

ModuleHandle LoadTranslation() {
  char language[velmora::kAppLanguageSize] = {};
  host::VelmView().GetAppLanguage(language);
  // The plug-in's own resources serve this language, so no translation is looked for.
  if (std::strcmp(language, kOwnLanguage) == 0) return nullptr;

  const auto* table = static_cast<const velmora::WinPrivateTable*>(
      host::Core().GetTable(host::AtomOf("WinPrivate"), kWinPrivateMinimum));
  if (!host::VelmSupport().IsTableValid(table)) return nullptr;
  // The host wants these three numbers; what they mean is its own affair.
  return table->LoadLocalizedModule(platform::OwnModule(), 26, 1, 2);
}

ModuleHandle DefaultModule() { return localized_module ? localized_module : platform::OwnModule(); }

void SetResourceContext(ModuleHandle module) {
  if (host::UITCORE()) host::UITCORE()->SetResourceContext(module);
}

}  // namespace

void LoadLanguageResources() {
  if (localized_module || !platform::ModuleFileName(platform::OwnModule())) return;
  const ModuleHandle translation = LoadTranslation();
  // The plug-in's own module is stored too, because a null would mean that nothing is chosen yet
  // and each call would search again. If the search raises, the field stays null and a later call
  // can retry.
  localized_module = translation ? translation : platform::OwnModule();
}

void ForgetLanguageResources() { localized_module = nullptr; }

ModuleHandle GetLocalizedResourceModule() { return localized_module; }

ModuleHandle CurrentResourceContext() {
  return host::UITCORE() ? host::UITCORE()->GetResourceContext() : DefaultModule();
}

// The old context is read in the initializer, before the body replaces it. Nested objects
// therefore restore their contexts in reverse order.
StZOLResourceContext::StZOLResourceContext(ModuleHandle module) : saved_(CurrentResourceContext()) {
  SetResourceContext(module ? module : DefaultModule());
}

StZOLResourceContext::~StZOLResourceContext() {
  // A destructor must not let an exception out, and this one may run while another is already
  // unwinding.
  host::Attempt([&] { SetResourceContext(saved_); });
}

}  // namespace cirrolink
