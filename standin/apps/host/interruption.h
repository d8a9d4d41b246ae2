#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>

namespace standin {

// Ctrl-C (SIGINT) and SIGTERM, as velmora-host takes them. The first one tells the command that
// runs to stop: its requests fail, it clears up after itself as after any failure, and says so;
// then the program ends by that signal. A second one ends the program at once. While a program of
// the user's runs, such as an editor, a signal is its own: one sent to velmora-host alone is passed
// on, one from the terminal has reached it already. A wait for the user's answer on the terminal
// ends at the first signal, as if nobody had answered.
class Interruption {
 public:
  // Before any other thread starts, so that none of them receives the signals.
  Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  bool happened() const { return signal_ != 0; }
  // While it runs, or nothing for 0.
  void PassOnTo(pid_t child) { child_ = child; }
  // Ends the program by the signal that interrupted it, if one did.
  void EndIfHappened() const;

 private:
  void Watch();

  const pthread_t main_thread_ = pthread_self();
  std::atomic<int> signal_ = 0;
  std::atomic<pid_t> child_ = 0;
};

}  // namespace standin
