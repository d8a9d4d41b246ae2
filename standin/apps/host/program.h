#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "standin/apps/host/terminal.h"
#include "standin/host/host.h"

namespace standin {

// What every command of velmora-host shares: the global options, and the host that they describe.
class Program {
 public:
  explicit Program(CLI::App& app);

  // The host, with the module loaded and initialised on first use.
  Host& host();
  // Unloads the module. Throws when it has leaked or misused a handle.
  void Finish();

 private:
  void Configure(Host& host);

  std::string home_;
  std::string module_;
  std::string sandbox_;
  std::vector<std::string> preferences_;
  std::string endpoints_;
  Terminal terminal_;
  std::optional<Host> host_;
};

}  // namespace standin
