// The file in which the host keeps accounts between runs.
//
// It holds one line of JSON for each account, so that damage to a line costs that account only.

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "standin/host/values/cabinet.h"

namespace standin {

struct StoredAccount {
  std::string connector_key;
  std::string id;  // Unique among all connectors' accounts, and safe as the name of a folder.
  std::string label;
  Cabinet info;  // Every value is kept but a pointer, which would mean nothing to the next run.

  bool operator==(const StoredAccount&) const = default;
};

// A missing file holds no accounts. Nothing when there is one that cannot be read.
std::optional<std::vector<StoredAccount>> ReadAccountFile(const std::filesystem::path& file);

// Replaces the file as a whole with one that only its owner can read, or answers false and leaves
// it as it was.
bool WriteAccountFile(const std::filesystem::path& file,
                      const std::vector<StoredAccount>& accounts);

}  // namespace standin
