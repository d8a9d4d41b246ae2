#pragma once

#include <cstdint>
#include <string_view>

#include "velmora/view.h"

namespace cirrolink::host {

// The host's progress display, from 0 to 100, shown for as long as this lives. Nothing here raises:
// work does not fail because its progress cannot be shown.
class ProgressMonitor {
 public:
  ProgressMonitor();
  ~ProgressMonitor();
  ProgressMonitor(const ProgressMonitor&) = delete;
  ProgressMonitor& operator=(const ProgressMonitor&) = delete;

  // False when the host has no display to give.
  explicit operator bool() const { return monitor_ != nullptr; }

  void SetPercent(std::int32_t percent) const;
  void SetText(std::string_view text) const;

 private:
  template <class Operation, class... Arguments>
  void Call(Operation velmora::HostProgressMonitor::*operation, Arguments... arguments) const;

  const velmora::HostProgressMonitor* monitor_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace cirrolink::host
