// cirrolink-sandbox: serves the stand-in services over TLS on a loopback port until it is told to
// stop.

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "standin/server/tls_server.h"
#include "standin/services/services.h"

namespace {

// Held on the folder's file "lock" while the process lives, however it ends.
void ClaimFolder(const std::filesystem::path& folder) {
  create_directories(folder);
  const std::filesystem::path lock = folder / "lock";
  const int file = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) throw std::runtime_error("cannot open " + lock.string());
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      throw std::runtime_error("another cirrolink-sandbox is serving " + folder.string());
    }
    // Without the lock nothing would keep a second sandbox from losing what this one keeps.
    throw std::runtime_error("cannot lock " + lock.string() + " (" + std::strerror(errno) +
                             "): serve a folder on a file system that keeps locks");
  }
}

void Serve(const std::filesystem::path& folder, const std::string& seed) {
  // Blocked before any thread starts, so that only the wait below receives them. One that was
  // ignored at the start, as a shell ignores Ctrl-C for what it starts in the background, stays so.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (const int signal_number : {SIGTERM, SIGINT}) {
    struct sigaction taken = {};
    sigaction(signal_number, nullptr, &taken);
    if (taken.sa_handler != SIG_IGN) sigaddset(&stop_signals, signal_number);
  }
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  ClaimFolder(folder);
  remove(folder / "port");  // One that an earlier run left behind would say "ready" too soon.
  create_directories(folder / "contents");
  standin::Services services(folder / "contents");
  // The documents outlive a run; the working files in "contents" do not. The seed fills a sandbox
  // that has none yet.
  const std::filesystem::path kept = folder / "documents";
  const bool restored = services.Restore(kept);
  if (!restored && !seed.empty()) services.Seed(seed);
  if (restored && !seed.empty()) {
    std::cerr << "cirrolink-sandbox: serving the documents kept in " << kept.string()
              << "; the seed is not copied over them\n";
  }
  {
    const standin::TlsServer server(
        [&](const standin::http::Request& request) { return services.Handle(request); });
    server.Announce(folder);

    int received = 0;
    sigwait(&stop_signals, &received);
    remove(folder / "port");
  }
  services.Keep(kept);
}

}  // namespace

int main(int argc, char** argv) try {
  std::string folder;
  std::string seed;
  CLI::App app("Serves the stand-in storage services on a loopback port.", "cirrolink-sandbox");
  app.add_option("--dir", folder,
                 "Receives ca.pem and, once the services are ready, port; keeps the documents "
                 "between runs")
      ->required();
  app.add_option("--seed", seed,
                 "A tree to copy into the root of every service, when the folder keeps no "
                 "documents yet")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  Serve(folder, seed);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "cirrolink-sandbox: " << error.what() << '\n';
  return 1;
}
