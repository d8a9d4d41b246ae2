// cirrolink-bench: measures the optimised module at work in the stand-in host, against the
// stand-in services of a cirrolink-sandbox over loopback TLS, each figure beside its yardstick.
//
//   cirrolink-bench [--check] [--quick]
//
// With --check it exits with 1 when a figure misses. --quick takes fewer rounds and a smaller
// document for the peak memory.

#include <curl/curl.h>
#include <stdlib.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/child_process.h"
#include "bench/connector_bench.h"
#include "bench/exchange_log.h"
#include "bench/plain_curl.h"
#include "bench/setup.h"
#include "standin/curl/curl_transport.h"
#include "standin/host/os.h"

namespace cirrolink::bench {
namespace {

namespace fs = std::filesystem;

// Documents, caches and the services' contents take some GiB: in memory when there is room.
fs::path ScratchParent() {
  constexpr fs::path::value_type kInMemory[] = "/dev/shm";
  struct statvfs space {};
  const bool roomy = statvfs(kInMemory, &space) == 0 &&
                     static_cast<double>(space.f_bavail) * space.f_frsize >= 12.0 * (1 << 30);
  return roomy ? fs::path(kInMemory) : fs::temp_directory_path();
}

// A folder of its own, removed with all that it holds.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (ScratchParent() / "cirrolink-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Places PlacesBesideThisProgram() {
  Places places;
  places.program = standin::os::OwnProgramFile();
  places.module = fs::path(places.program).replace_filename("Cirrolink.so");
  places.sandbox_program = fs::path(places.program).replace_filename("cirrolink-sandbox");
  return places;
}

int Run(const Options& options) {
  const Scratch scratch;
  Places places = PlacesBesideThisProgram();
  places.scratch = scratch.path();
  places.sandbox = scratch.path() / "sandbox";

  std::cerr << "Making the documents and starting the sandbox...\n";
  MakeSeed(scratch.path() / "seed");
  const SandboxProcess sandbox(places.sandbox_program, places.sandbox, scratch.path() / "seed");
  fs::remove_all(scratch.path() / "seed");

  const standin::SandboxRoute route = standin::SandboxRoute::FromFolder(places.sandbox);
  ExchangeLog log(standin::MakeCurlTransport({route}), scratch.path() / "bodies");
  PlainCurl curl(route);
  std::vector<Figure> figures;
  {
    standin::Host host(scratch.path() / "profile");
    StartHost(host, places, log.Transport());
    Bench bench{host, log, curl, options, places};
    for (const std::string key : kConnectors) {
      std::cerr << "Measuring " << key << "...\n";
      try {
        for (Figure& figure : MeasureConnector(bench, key)) figures.push_back(std::move(figure));
      } catch (const std::exception& error) {
        figures.push_back({.connector = key, .work = "every figure", .fault = error.what()});
      }
    }
    host.Unload();
  }
  const bool all_met = PrintTable(figures);
  return options.check && !all_met ? 1 : 0;
}

}  // namespace
}  // namespace cirrolink::bench

int main(int argc, char** argv) {
  using namespace cirrolink::bench;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  try {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // cirrolink-bench --memory-child idle|work KEY SANDBOX PROFILE
    if (arguments.size() == 5 && arguments[0] == "--memory-child") {
      Places places = PlacesBesideThisProgram();
      places.sandbox = arguments[3];
      places.scratch = arguments[4];
      return RunMemoryChild(places, std::string(arguments[2]), arguments[1] == "idle");
    }
    Options options;
    for (const std::string_view argument : arguments) {
      if (argument == "--check") {
        options.check = true;
      } else if (argument == "--quick") {
        options.quick = true;
      } else {
        std::cerr << "usage: cirrolink-bench [--check] [--quick]\n";
        return 2;
      }
    }
    return Run(options);
  } catch (const std::exception& error) {
    std::cerr << "cirrolink-bench: " << error.what() << '\n';
    return 2;
  }
}
