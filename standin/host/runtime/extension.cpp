/*
 * Takes a module through its start in a fixed order: entry point, setup, handshake, table export
 * and table import, with initialisation left to a separate call. Each stage hands the next what it
 * needs, and Step turns a refusal or a raised error into a LoadError.
 */
#include "standin/host/runtime/extension.h"

namespace standin {
namespace {

constexpr velmora::ExtensionId kExtensionId = 0x1'0000'0001;  // All 64 bits count.

}  // namespace

Extension::Extension(Runtime& runtime, Core& core, os::Module module, velmora::PlugInMainProc entry)
    : frames_(runtime.frames), module_(std::move(module)) {
  std::uint32_t version = 0;
  velmora::SetupProc setup = nullptr;
  const velmora::HostData data = {.application = nullptr, .module = module_.get()};
  Step("PlugInMain",
       [&] { return entry(velmora::kHandshakeVersion, &version, &setup, &data) && setup; });

  velmora::HostSetupRecord record = {.version = velmora::kHandshakeVersion,
                                     .extension_id = kExtensionId,
                                     .core = &runtime.table<velmora::CoreTable>()};
  Step("setup", [&] { return setup(version, &record) && record.handshake; });
  Step("handshake", [&] {
    if (!record.handshake(version, &callbacks_)) return false;
    name_ = core.NameOf(callbacks_.extension_name);
    // The four callbacks are called later without a check, so a module that lacks one fails here.
    return callbacks_.export_tables && callbacks_.import_tables && callbacks_.initialise &&
           callbacks_.unload;
  });
  Step("table export", callbacks_.export_tables);
  Step("table import", callbacks_.import_tables);
}

// Runs while module_ still holds the code loaded. A constructor that throws skips this call.
Extension::~Extension() { frames_.Attempt(callbacks_.unload); }

void Extension::Initialise() { Step("initialisation", callbacks_.initialise); }

void Extension::Step(const char* name, const std::function<bool()>& step) {
  bool done = false;
  // A raised error leaves `done` false, just as a refusal does.
  frames_.Attempt([&] { done = step(); });
  if (!done) throw LoadError(std::string("the module's ") + name + " failed");
}

}  // namespace standin
