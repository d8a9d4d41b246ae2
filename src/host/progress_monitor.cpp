#include "host/progress_monitor.h"

#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink::host {

using velmora::HostProgressMonitor;

template <class Operation, class... Arguments>
void ProgressMonitor::Call(Operation HostProgressMonitor::*operation,
                           Arguments... arguments) const {
  if (!monitor_ || !(monitor_->*operation)) return;
  Attempt([&] { (monitor_->*operation)(arguments..., data_); });
}

ProgressMonitor::ProgressMonitor() {
  Attempt([&] { monitor_ = VelmView().GetDocProgressMonitor(&data_); });
  Call(&HostProgressMonitor::Begin);
  Call(&HostProgressMonitor::SetDuration, 100);
  SetPercent(0);
}

ProgressMonitor::~ProgressMonitor() { Call(&HostProgressMonitor::End); }

void ProgressMonitor::SetPercent(std::int32_t percent) const {
  Call(&HostProgressMonitor::SetCurrentValue, percent);
}

void ProgressMonitor::SetText(std::string_view text) const {
  Attempt([&] { Call(&HostProgressMonitor::SetText, MakeText(text).get()); });
}

}  // namespace cirrolink::host
