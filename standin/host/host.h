// A stand-in for the host application: what a module expects of Velmora, and no more.
//
// The host is a set of components, each of which fills its own slots of the tables (see
// runtime/runtime.h). A new component is a member here, after those that it needs.

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "standin/host/accounts/accounts.h"
#include "standin/host/application/alerts.h"
#include "standin/host/application/connectors.h"
#include "standin/host/application/graphics.h"
#include "standin/host/application/harness.h"
#include "standin/host/application/journal.h"
#include "standin/host/application/progress.h"
#include "standin/host/application/resources.h"
#include "standin/host/application/settings.h"
#include "standin/host/application/workspace.h"
#include "standin/host/dialogs/dialogs.h"
#include "standin/host/files/file_systems.h"
#include "standin/host/files/files.h"
#include "standin/host/files/paths.h"
#include "standin/host/files/streams.h"
#include "standin/host/http/web.h"
#include "standin/host/runtime/core.h"
#include "standin/host/runtime/extension.h"
#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"
#include "standin/host/values/memory.h"
#include "standin/host/values/texts.h"

namespace standin {

class Host {
 public:
  // Keeps all its files under `profile`, which it makes when it is missing. Throws
  // std::logic_error while another host exists.
  explicit Host(const std::filesystem::path& profile);
  ~Host();

  // Takes a module, from a file or linked into this program, up to the import of its tables. One
  // that is still loaded is unloaded first. All three throw std::runtime_error when they fail.
  void Load(const std::filesystem::path& module_file);
  void Load(velmora::PlugInMainProc entry);
  void Initialise() { extension_.value().Initialise(); }
  void Unload();

  // Null while no module is loaded.
  const Extension* extension() const { return extension_ ? &*extension_ : nullptr; }

  // Every misuse so far and each kind of handle that is still alive, as "2 live texts". Empty after
  // a well-behaved module has been unloaded.
  std::vector<std::string> Problems() const;

  const std::filesystem::path& profile() const { return profile_; }

  Runtime& runtime() { return runtime_; }
  Frames& frames() { return runtime_.frames; }
  Faults& faults() { return runtime_.faults; }
  Core& core() { return core_; }
  Memory& memory() { return memory_; }
  Texts& texts() { return texts_; }
  Cabinets& cabinets() { return cabinets_; }
  FileSystems& file_systems() { return file_systems_; }
  Paths& paths() { return paths_; }
  Files& files() { return files_; }
  Streams& streams() { return streams_; }
  Settings& settings() { return settings_; }
  Resources& resources() { return resources_; }
  Journal& journal() { return journal_; }
  Alerts& alerts() { return alerts_; }
  Progress& progress() { return progress_; }
  Cursor& cursor() { return cursor_; }
  Icons& icons() { return icons_; }
  Harness& harness() { return harness_; }
  Connectors& connectors() { return connectors_; }
  Accounts& accounts() { return accounts_; }
  Web& web() { return web_; }
  Dialogs& dialogs() { return dialogs_; }
  Workspace& workspace() { return workspace_; }

 private:
  // Comes first, so that a second host is refused before it has taken over any slot.
  struct OnlyOne {
    OnlyOne();
    ~OnlyOne();
  } only_one_;

  const std::filesystem::path profile_;
  Runtime runtime_;
  Core core_{runtime_};
  Memory memory_{runtime_};
  Texts texts_{runtime_, memory_};
  Cabinets cabinets_{runtime_, memory_, texts_};
  FileSystems file_systems_{runtime_};
  Paths paths_{runtime_, core_, texts_, file_systems_, profile_};
  Files files_{runtime_, file_systems_, paths_};
  Streams streams_{runtime_, files_};
  Settings settings_{runtime_, memory_, texts_, cabinets_, profile_};
  Resources resources_{runtime_, texts_};
  Journal journal_{runtime_};
  Alerts alerts_{runtime_, texts_};
  Progress progress_{runtime_, texts_};
  Cursor cursor_{runtime_};
  Icons icons_{runtime_, streams_};
  Harness harness_{runtime_, core_, cabinets_};
  Connectors connectors_{runtime_, texts_};
  Accounts accounts_{runtime_, texts_, cabinets_, connectors_, profile_};
  Web web_{runtime_, cabinets_, streams_, settings_, progress_};
  Dialogs dialogs_{runtime_, resources_};
  Workspace workspace_{runtime_};

  std::optional<Extension> extension_;
};

}  // namespace standin
