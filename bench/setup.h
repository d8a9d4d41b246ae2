// What every part of the benchmark shares: its sizes, its folders and the connectors' accounts.

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "standin/host/host.h"

namespace cirrolink::bench {

constexpr std::int64_t kMiB = 1 << 20;
constexpr std::int64_t kDocumentSize = 64 * kMiB;

inline constexpr const char* kConnectors[] = {"box", "googleDrive", "onedrive", "onedrivebusiness",
                                              "sharepoint"};

struct Options {
  bool check = false;
  bool quick = false;
  int rounds() const { return quick ? 3 : 7; }
  std::int64_t large_size() const { return quick ? 256 * kMiB : 1024 * kMiB; }
};

struct Places {
  std::filesystem::path program;  // This program.
  std::filesystem::path module;
  std::filesystem::path sandbox_program;
  std::filesystem::path sandbox;  // The running sandbox's folder.
  std::filesystem::path scratch;
};

// Where the seeded documents are, in every service.
inline constexpr const char kFirstOpenDocument[] = "/bench/open.pdf";
inline constexpr const char kSavedDocument[] = "/bench/save-a.pdf";
inline constexpr const char kReplayedDocument[] = "/bench/save-b.pdf";
inline constexpr const char kLargeDocument[] = "/bench/large.pdf";
std::string ListedFolder(int children);

// Writes what the sandbox copies into every service.
void MakeSeed(const std::filesystem::path& folder);

// A host with the module loaded and initialised, whose requests go to the sandbox through
// `transport` (libcurl, or something wrapped round it).
void StartHost(standin::Host& host, const Places& places, standin::http::Handler transport);
// Signs in to the connector's service; returns the account's id. Throws when that fails.
std::string AddAccount(standin::Host& host, const std::string& key);

}  // namespace cirrolink::bench
