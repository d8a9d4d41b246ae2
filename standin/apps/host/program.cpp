/*
 * Builds the host from the global options when a command first asks for it, and ties it to the
 * terminal, the transport and the interruption. The temporary folder is claimed first, then the
 * host is configured, and only then is the module loaded and initialised. Requests pass through a
 * wrapper that reports them to requests_, while alerts, dialogs and progress lead to terminal_.
 * Finish unloads the module, and the destructor lets go of the folder's lock last.
 */
#include "standin/apps/host/program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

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
  // An empty answer tells the parser that the text is valid. "a/b=c" passes, with its slash at 1
  // and its equals sign at 3. "a=b/c" fails, since the slash comes later, and so does a text
  // without a slash, as npos is not below any position.
  return equals != std::string::npos && assignment.find('/') < equals
             ? ""
             : "\"" + assignment + "\" is not SECTION/KEY=VALUE";
}

// A request's body, which tells whether all of it was read.
class CountedBody final : public http::Body {
 public:
  CountedBody(http::Body& body, std::optional<std::uint64_t> length)
      : body_(body), length_(length) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = body_.Read(buffer);
    if (count) read_ += *count;
    // Whole at the end of the body, or as soon as the announced length is reached, since a
    // transport need not read again after that: with a length of 10, reads of 6 and 4 are enough.
    // A failed read has no count and adds nothing.
    if (count == 0u || (length_ && read_ >= *length_)) whole_ = true;
    return count;
  }

  bool whole() const { return whole_; }

 private:
  http::Body& body_;
  const std::optional<std::uint64_t> length_;
  std::uint64_t read_ = 0;
  bool whole_ = false;
};

}  // namespace

Program::Program(CLI::App& app, Interruption& interruption)
    : module_(os::OwnProgramFile().replace_filename("Cirrolink.so")), interruption_(interruption) {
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
  terminal_.stopped = [this] { return interrupted(); };
  terminal_.woken = interruption_.woken();
  app.add_flag("--yes", terminal_.always_agree,
               "Press the first button of every alert, and OK in every dialog");
}

Program::~Program() {
  // The host goes first, as closing the lock file gives up the shared lock and would let another
  // run sweep the temporary folder while this host still existed.
  host_.reset();
  if (temp_lock_ >= 0) close(temp_lock_);
}

Host& Program::host() {
  if (!host_) {
    const std::filesystem::path profile =
        home_.empty() ? DefaultHome() : std::filesystem::path(home_);
    ClaimTemporaryFolder(profile);
    host_.emplace(profile);
    Configure(*host_);
    host_->Load(module_);
    host_->Initialise();
  }
  return *host_;
}

void Program::Configure(Host& host) {
  for (const std::string& assignment : preferences_) {
    // The check on --pref has made sure that there is an equals sign. The first one splits, so
    // "a/b=c=d" puts "c=d" under "a/b".
    const std::size_t equals = assignment.find('=');
    host.settings().preferences.Put(assignment.substr(0, equals),
                                    Value::Parse(assignment.substr(equals + 1)));
  }
  if (!endpoints_.empty()) {
    // The choice holds for this run, whatever the module asks the host to remember meanwhile.
    host.settings().KeepForThisRun(kBusinessV2Preference);
    // A host that signs business accounts in with v2 takes the token that Graph gives for all.
    host.settings().graph_for_onedrive = endpoints_ != "legacy";
    // Of the three settings "graph" turns on all, "v1" the first alone, and "legacy" none.
    host.settings().v2_for_onedrive_business = endpoints_ == "graph";
    host.settings().resource_check_for_onedrive_business = endpoints_ == "graph";
  }
  CurlOptions options{.cancelled = [this] { return interrupted(); }};
  if (sandbox_.empty()) {
    host.web().SetTransport(Watched(MakeCurlTransport(std::move(options))));
    host.web().browser = [this](const std::string& url) { return terminal_.Browse(url); };
  } else {
    // A command that needs no service works without one.
    try {
      options.sandbox = SandboxRoute::FromFolder(sandbox_);
    } catch (const std::runtime_error&) {
      // Remembered rather than thrown: the host gets an empty handler below, and Explain names the
      // folder once the host has a service that it could not reach.
      sandbox_running_ = false;
    }
    host.web().UseSandbox(sandbox_running_ ? Watched(MakeCurlTransport(std::move(options)))
                                           : http::Handler());
  }
  host.alerts().on_alert = [this](const Alert& alert) { return terminal_.Ask(alert); };
  host.dialogs().on_dialog = [this](Dialog& dialog) { terminal_.RunDialog(dialog); };
  host.progress().on_change = [this](const ProgressState& state) { terminal_.Show(state); };
}

// Every velmora-host of a profile holds a shared lock of its file "temp.lock" while it runs. The
// one that finds none held, so that no other one runs, sweeps what ended ones left in the folder.
// On a file system that keeps no locks nobody can tell, and nothing is swept.
void Program::ClaimTemporaryFolder(const std::filesystem::path& profile) {
  const std::filesystem::path temp = profile / "temp";
  std::filesystem::create_directories(temp);
  // Kept open beyond this function, since the lock lasts no longer than the open file does.
  temp_lock_ = open((profile / "temp.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (temp_lock_ < 0) throw std::runtime_error("cannot open " + (profile / "temp.lock").string());
  if (flock(temp_lock_, LOCK_EX | LOCK_NB) == 0) {
    for (const auto& left : std::filesystem::directory_iterator(temp)) {
      std::error_code ignored;
      // Given an error code it does not throw for a file that cannot be removed, so the sweep goes
      // on to the next entry.
      std::filesystem::remove_all(left.path(), ignored);
    }
  } else if (errno != EWOULDBLOCK) {
    return;
  }
  // Waits while another one sweeps.
  while (flock(temp_lock_, LOCK_SH) != 0 && errno == EINTR) {
  }
}

// Once interrupted, what the transport lets through is what the module sends to clear up.
http::Handler Program::Watched(http::Handler transport) {
  return [this, transport = std::move(transport)](const http::Request& request) {
    if (!request.body) {
      auto reply = transport(request);
      requests_.Saw(request, reply, true);
      return reply;
    }
    CountedBody body(*request.body, http::ContentLength(request.headers));
    // Copied because the request is const: the copy carries the counting body, which lives until
    // the transport has returned.
    http::Request sent = request;
    sent.body = &body;
    auto reply = transport(sent);
    requests_.Saw(request, reply, body.whole());
    return reply;
  };
}

std::string Program::Explain(velmora::ErrorCode error) {
  // Comes first, because a request cut short by the interruption could otherwise be told as a lost
  // connection.
  if (interrupted()) return "interrupted";
  Host& host = this->host();
  const std::string& unreached = host.web().unreached_host();
  if (unreached.empty()) return Describe(error);
  if (!sandbox_running_) return "no sandbox is running in " + sandbox_;
  if (host.web().uses_sandbox()) {
    return "the sandbox cannot be reached (no connection for " + unreached + ")";
  }
  return unreached + " cannot be reached (no connection)";
}

void Program::Finish() {
  if (!host_) return;
  host_->Unload();
  // Asked for after the unload, so that what the module did while unloading is covered too; the
  // first problem alone is told.
  const std::vector<std::string> problems = host_->Problems();
  if (!problems.empty()) throw std::runtime_error("the module misbehaved: " + problems.front());
}

}  // namespace standin
