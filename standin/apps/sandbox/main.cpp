// cirrolink-sandbox: serves the stand-in services over TLS on a loopback port until it is told to
// stop.

#include <CLI/CLI.hpp>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "standin/server/tls_server.h"
#include "standin/services/services.h"

namespace {

void Serve(const std::filesystem::path& folder, const std::string& seed) {
  // Blocked before any thread starts, so that only the wait below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  remove(folder / "port");  // One that an earlier run left behind would say "ready" too soon.
  create_directories(folder / "contents");
  standin::Services services(folder / "contents");
  // The documents outlive a run; the working files in "contents" do not.
  const std::filesystem::path kept = folder / "documents";
  services.Restore(kept);
  if (!seed.empty()) services.Seed(seed);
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
  app.add_option("--seed", seed, "A tree to copy into the root of every service")
      ->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);

  Serve(folder, seed);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "cirrolink-sandbox: " << error.what() << '\n';
  return 1;
}
