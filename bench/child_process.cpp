/*
 * Starts programs with posix_spawn and reaps them with waitpid, either running one to its end or
 * holding one for the lifetime of an object. Both ways share the same spawn and wait helpers,
 * which throw when the program cannot be started or waited for.
 */
#include "bench/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace cirrolink::bench {
namespace {

// Taken by value because argv needs writable pointers into the strings. The command must not be
// empty, and its first element is a path, as posix_spawn does not search PATH.
pid_t Spawn(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + command.front());
  }
  return pid;
}

Finished Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for a child process");
  }
  // A child ended by a signal has no exit code and gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

Finished RunToEnd(const std::vector<std::string>& command) { return Wait(Spawn(command)); }

SandboxProcess::SandboxProcess(const std::filesystem::path& program,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& seed)
    : folder_(folder) {
  pid_ = Spawn({program.string(), "--dir", folder.string(), "--seed", seed.string()});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!exists(folder / "port")) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Already reaped by the waitpid above, so there is nothing left to end.
      pid_ = 0;
      throw std::runtime_error("cirrolink-sandbox stopped before it was ready");
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGTERM);
      // A constructor that throws gets no destructor call, so the child is reaped here.
      Wait(std::exchange(pid_, 0));
      throw std::runtime_error("cirrolink-sandbox was not ready in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

SandboxProcess::~SandboxProcess() {
  if (pid_ == 0) return;
  kill(pid_, SIGTERM);
  Wait(pid_);
}

}  // namespace cirrolink::bench
