/*
 * Turns the monitor's callbacks into changes of one ProgressState. GetDocProgressMonitor gives the
 * module a shared table, with this object as client data; each callback goes through Apply, which
 * makes the change and then reports the state.
 */
#include "standin/host/application/progress.h"

namespace standin {

template <class Change>
void Progress::Apply(void* data, Change change) {
  Progress& self = *static_cast<Progress*>(data);
  // A raised error ends here and does not cross the callback; the state is reported even then.
  self.runtime_.frames.Attempt([&] { change(self); });
  if (self.on_change) {
    self.on_change(self.state_);
  } else {
    self.history.push_back(self.state_);
  }
}

Progress::Progress(Runtime& runtime, Texts& texts) : runtime_(runtime), texts_(texts) {
  static const velmora::HostProgressMonitor monitor = {
      .size = sizeof(velmora::HostProgressMonitor),
      .Begin =
          [](void* data) {
            Apply(data, [](Progress& self) {
              // Replaces the whole state, so duration, value and text of the last run go back to 0
              // and empty.
              self.state_ = {.running = true};
              self.cancelled_ = false;
            });
          },
      .End =
          [](void* data) {
            Apply(data, [](Progress& self) {
              self.state_.running = false;
              // A cancel ends with the display that it was meant for.
              self.cancelled_ = false;
            });
          },
      .SetDuration =
          [](std::int32_t duration, void* data) {
            Apply(data, [&](Progress& self) { self.state_.duration = duration; });
          },
      .SetCurrentValue =
          [](std::int32_t value, void* data) {
            Apply(data, [&](Progress& self) { self.state_.value = value; });
          },
      .SetText =
          [](velmora::HostText text, void* data) {
            Apply(data, [&](Progress& self) { self.state_.text = self.texts_.Get(text); });
          },
  };
  runtime.Bind<&velmora::VelmViewTable::GetDocProgressMonitor>(Answers{nullptr},
                                                               [this](void** data) {
                                                                 *data = this;
                                                                 return &monitor;
                                                               });
}

}  // namespace standin
