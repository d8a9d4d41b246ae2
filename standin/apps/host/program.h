#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "standin/apps/host/interruption.h"
#include "standin/apps/host/request_watch.h"
#include "standin/apps/host/terminal.h"
#include "standin/host/host.h"

namespace standin {

// What every command of velmora-host shares: the global options, and the host that they describe.
class Program {
 public:
  Program(CLI::App& app, Interruption& interruption);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The host, with the module loaded and initialised on first use.
  Host& host();
  // Unloads the module. Throws when it has leaked or misused a handle.
  void Finish();

  // What a user is told of an error: that the command was interrupted, that a service cannot be
  // reached, when the host has found no connection to one during the command, and otherwise what
  // the host says of the code.
  std::string Explain(velmora::ErrorCode error);
  bool interrupted() const { return interruption_.happened(); }
  Interruption& interruption() { return interruption_; }
  // What the command's requests have shown so far.
  const RequestWatch& requests() const { return requests_; }

 private:
  void Configure(Host& host);
  void ClaimTemporaryFolder(const std::filesystem::path& profile);
  http::Handler Watched(http::Handler transport);

  std::string home_;
  std::string module_;
  std::string sandbox_;
  std::vector<std::string> preferences_;
  std::string endpoints_;
  Interruption& interruption_;
  RequestWatch requests_;
  bool sandbox_running_ = true;
  int temp_lock_ = -1;
  Terminal terminal_;
  std::optional<Host> host_;
};

}  // namespace standin
