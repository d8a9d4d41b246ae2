// What a download or an upload is told besides the item and the file.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cirrolink {

// Called while content moves. May be empty.
using ProgressProc = std::function<void(std::uint64_t done, std::uint64_t total)>;

struct DownloadOptions {
  std::optional<std::string> version;  // The latest when there is none.
  ProgressProc progress;
};

struct UploadOptions {
  // Unless `force` is set, an item whose version tag is no longer this one is left alone.
  std::optional<std::string> expected_version;
  bool force = false;
  // Google Drive, which has no conditional write, compares the tags only when this is set.
  bool check_version = false;
  // The upload makes a new item, which never replaces a file that already has its name: then
  // nothing is written, and the answer is PreconditionFailed.
  bool create_new = false;
  ProgressProc progress;
};

}  // namespace cirrolink
