#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/storage/storage_base.h"
#include "host/progress_monitor.h"

namespace cirrolink {

// Shows the user, for as long as it lives, how far one transfer has come.
class TransferProgress {
 public:
  enum class Direction { kDownload, kUpload };

  TransferProgress(Direction direction, const TPStorageBase& connector, bool show);

  // For the connector to call while this lives. Empty when nothing is shown.
  ProgressProc Routine();

 private:
  void OnProgress(std::uint64_t done, std::uint64_t total);
  void ShowText(std::optional<std::int32_t> percent);

  Direction direction_;
  const TPStorageBase& connector_;
  std::optional<host::ProgressMonitor> monitor_;
};

}  // namespace cirrolink
