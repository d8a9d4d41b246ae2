/*
 * Counts the calls into the host and decides which of them fail. Components declare a site for
 * each call and pass through Enter as it begins, while tests set faults that count from the
 * present moment. These are stored as absolute call numbers, so Enter need only compare. File
 * operations also share one counter across all sites.
 */
#include "standin/host/runtime/faults.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace standin {
namespace {

template <class Sites>
auto& SiteOf(Sites& sites, std::string_view call) {
  const auto found = sites.find(call);
  if (found == sites.end()) throw std::invalid_argument(std::string(call) + " cannot fail");
  return found->second;
}

// After 5 calls, an nth of 3 means call 8. kEveryCall is kept as it is, or it would turn into the
// number of a past call.
std::int64_t FromFirstCall(std::int64_t nth, std::int64_t calls_so_far) {
  return nth == kEveryCall ? nth : calls_so_far + nth;
}

bool Hits(std::int64_t nth, std::int64_t call) { return nth == kEveryCall || nth == call; }

}  // namespace

void Faults::Fail(std::string_view call, HostFault fault) {
  Site& site = SiteOf(sites_, call);
  fault.nth = FromFirstCall(fault.nth, site.calls);
  site.faults.push_back(fault);
}

void Faults::FailFileOperation(std::int64_t nth) {
  failing_file_operation_ = file_operations_ + nth;
}

void Faults::EndFileOperationsAt(std::int64_t nth) {
  // After 4 operations, an nth of 2 gives 5 as the last to succeed, and the sixth and later ones
  // fail.
  last_file_operation_ = file_operations_ + nth - 1;
}

void Faults::ShortenWrite(std::int32_t most_bytes, std::int64_t nth) {
  short_write_ = {most_bytes, FromFirstCall(nth, calls("WriteFile"))};
}

void Faults::Before(std::string_view call, std::function<void()> action, std::int64_t nth) {
  Site& site = SiteOf(sites_, call);
  site.actions.emplace(site.calls + nth, std::move(action));
}

// The counts stay, so faults set afterwards still count from now.
void Faults::Clear() {
  for (auto& [name, site] : sites_) {
    site.faults.clear();
    site.actions.clear();
  }
  short_write_.reset();
  failing_file_operation_ = 0;
  last_file_operation_.reset();
}

std::int64_t Faults::calls(std::string_view call) const { return SiteOf(sites_, call).calls; }

Faults::Site& Faults::Declare(std::string_view call, bool is_file_operation) {
  const std::string name(call);
  return sites_.try_emplace(name, Site{name, is_file_operation}).first->second;
}

std::optional<HostFault> Faults::Enter(Site& site) {
  ++site.calls;
  if (const auto due_actions = site.actions.equal_range(site.calls);
      due_actions.first != due_actions.second) {
    // The actions are moved out and erased before they run, since one may call Clear or Before and
    // change this map.
    std::vector<std::function<void()>> actions;
    for (auto it = due_actions.first; it != due_actions.second; ++it) {
      actions.push_back(std::move(it->second));
    }
    site.actions.erase(due_actions.first, due_actions.second);
    for (const auto& action : actions) action();
  }
  std::optional<HostFault> due;
  if (site.is_file_operation) {
    names_.push_back(site.name);
    ++file_operations_;
    if (file_operations_ == failing_file_operation_ ||
        (last_file_operation_ && file_operations_ > *last_file_operation_)) {
      due = HostFault{};
    }
  }
  for (const HostFault& fault : site.faults) {
    // The fault set last wins, also over the plain one for file operations.
    if (Hits(fault.nth, site.calls)) due = fault;
  }
  if (due) ++struck_;
  return due;
}

std::int32_t Faults::BytesToWrite(std::int32_t asked) const {
  // Enter has already counted the current write, so the numbers match.
  const bool is_short = short_write_ && Hits(short_write_->nth, calls("WriteFile"));
  return is_short ? std::min(asked, short_write_->most_bytes) : asked;
}

}  // namespace standin
