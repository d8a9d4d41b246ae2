// Programs that the benchmark starts, and ends, itself.

#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace cirrolink::bench {

struct Finished {
  int exit_status = -1;  // -1 when it did not exit by itself.
};

// Runs a program to its end.
Finished RunToEnd(const std::vector<std::string>& command);

// cirrolink-sandbox, serving the stand-in services from `folder` for as long as this lives.
class SandboxProcess {
 public:
  SandboxProcess(const std::filesystem::path& program, const std::filesystem::path& folder,
                 const std::filesystem::path& seed);
  ~SandboxProcess();
  SandboxProcess(const SandboxProcess&) = delete;
  SandboxProcess& operator=(const SandboxProcess&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = 0;
};

}  // namespace cirrolink::bench
