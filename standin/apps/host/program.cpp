#include "standin/apps/host/program.h"

#include <cstdlib>
#include <stdexcept>

#include "standin/apps/host/commands.h"
#include "standin/curl/curl_transport.h"
#include "standin/host/documents/result.h"

namespace standin {
namespace {

std::filesystem::path DefaultHome() {
  const char* user_home = std::getenv("HOME");
  if (!user_home || !*user_home) throw std::runtime_error("HOME is not set: give --home");
  return std::filesystem::path(user_home) / ".velmora-host";
}

std::string CheckPreference(const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  return equals != std::string::npos && assignment.find('/') < equals
             ? ""
             : "\"" + assignment + "\" is not SECTION/KEY=VALUE";
}

}  // namespace

Program::Program(CLI::App& app) : module_(os::OwnProgramFile().replace_filename("Cirrolink.so")) {
  app.add_option("--home", home_, "The profile folder (default: ~/.velmora-host)")
      ->type_name("DIR");
  app.add_option("--module", module_, "The module to load (default: the one beside this program)")
      ->type_name("FILE");
  app.add_option("--sandbox", sandbox_,
                 "Send every request to the cirrolink-sandbox of this folder")
      ->type_name("DIR");
  app.add_option("--pref", preferences_, "Set a preference for this run; may be repeated")
      ->type_name("SECTION/KEY=VALUE")
      ->allow_extra_args(false)
      ->check(CheckPreference);
  app.add_option("--endpoints", endpoints_,
                 "The OneDrive endpoints to choose: graph, v1 (Graph, and v1 for business "
                 "accounts) or legacy (default: graph, or v1 once the module has asked for it)")
      ->check(CLI::IsMember({"graph", "v1", "legacy"}));
  app.add_flag("--yes", terminal_.always_agree,
               "Press the first button of every alert, and OK in every dialog");
}

Host& Program::host() {
  if (!host_) {
    host_.emplace(home_.empty() ? DefaultHome() : std::filesystem::path(home_));
    Configure(*host_);
    host_->Load(module_);
    host_->Initialise();
  }
  return *host_;
}

void Program::Configure(Host& host) {
  for (const std::string& assignment : preferences_) {
    const std::size_t equals = assignment.find('=');
    host.settings().preferences.Put(assignment.substr(0, equals),
                                    Value::Parse(assignment.substr(equals + 1)));
  }
  if (!endpoints_.empty()) {
    // The choice holds for this run, whatever the module asks the host to remember meanwhile.
    host.settings().KeepForThisRun(kBusinessV2Preference);
    // A host that signs business accounts in with v2 takes the token that Graph gives for all.
    host.settings().graph_for_onedrive = endpoints_ != "legacy";
    host.settings().v2_for_onedrive_business = endpoints_ == "graph";
    host.settings().resource_check_for_onedrive_business = endpoints_ == "graph";
  }
  if (sandbox_.empty()) {
    host.web().SetTransport(MakeCurlTransport());
    host.web().browser = [this](const std::string& url) { return terminal_.Browse(url); };
  } else {
    host.web().UseSandbox(MakeCurlTransport({SandboxRoute::FromFolder(sandbox_)}));
  }
  host.alerts().on_alert = [this](const Alert& alert) { return terminal_.Ask(alert); };
  host.dialogs().on_dialog = [this](Dialog& dialog) { terminal_.RunDialog(dialog); };
  host.progress().on_change = [this](const ProgressState& state) { terminal_.Show(state); };
}

std::string Explain(Host& host, velmora::ErrorCode error) {
  const std::string& unreached = host.web().unreached_host();
  if (unreached.empty()) return Describe(error);
  if (host.web().uses_sandbox()) {
    return "the sandbox cannot be reached (no connection for " + unreached + ")";
  }
  return unreached + " cannot be reached (no connection)";
}

void Program::Finish() {
  if (!host_) return;
  host_->Unload();
  const std::vector<std::string> problems = host_->Problems();
  if (!problems.empty()) throw std::runtime_error("the module misbehaved: " + problems.front());
}

}  // namespace standin
