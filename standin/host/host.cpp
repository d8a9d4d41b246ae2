#include "standin/host/host.h"

#include <utility>

#include "standin/host/files/unique_id.h"
#include "standin/host/values/dates.h"

namespace standin {
namespace {

bool host_exists = false;

}  // namespace

Host::OnlyOne::OnlyOne() {
  if (std::exchange(host_exists, true)) throw std::logic_error("a host exists already");
}

Host::OnlyOne::~OnlyOne() { host_exists = false; }

Host::Host(const std::filesystem::path& profile) : profile_(std::filesystem::absolute(profile)) {
  BindDates(runtime_);
  BindUniqueIds(runtime_);
}

Host::~Host() { Unload(); }

void Host::Load(const std::filesystem::path& module_file) {
  Unload();
  os::Module module = os::OpenModule(module_file);
  const auto entry =
      reinterpret_cast<velmora::PlugInMainProc>(os::FindSymbol(module.get(), "PlugInMain"));
  if (!entry) throw LoadError(os::ToUtf8(module_file) + " does not export PlugInMain");
  extension_.emplace(runtime_, core_, std::move(module), entry);
}

void Host::Load(velmora::PlugInMainProc entry) {
  Unload();
  extension_.emplace(runtime_, core_, os::OpenOwnProgram(), entry);
}

void Host::Unload() {
  workspace_.views.clear();
  extension_.reset();
  workspace_.ForgetModule();
  connectors_.ForgetModule();
  file_systems_.ForgetModule();
  harness_.ForgetModule();
  resources_.ForgetModule();
}

std::vector<std::string> Host::Problems() const {
  const std::pair<const char*, std::size_t> counts[] = {
      {"blocks", memory_.live()},
      {"texts", texts_.live()},
      {"cabinets", cabinets_.live()},
      {"paths", paths_.live() + file_systems_.live_paths()},
      {"folder iterators", paths_.live_iterators()},
      {"files", files_.live()},
      {"streams", streams_.live()},
      {"icons", icons_.live()},
      {"test objects", harness_.live_clients()},
      {"frames", runtime_.frames.depth()},
      {"menu references", workspace_.live_menu_references()},
      {"dialog windows", dialogs_.live_windows()},
      {"attached modal windows", dialogs_.attached_windows()},
  };
  std::vector<std::string> problems = runtime_.misuses;
  for (const auto& [kind, count] : counts) {
    if (count != 0) problems.push_back(std::to_string(count) + " live " + kind);
  }
  return problems;
}

}  // namespace standin
