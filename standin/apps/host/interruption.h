#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <mutex>

namespace standin {

// Ctrl-C (SIGINT) and SIGTERM, as velmora-host takes them. The first one tells the command that
// runs to stop: its requests fail, it clears up after itself as after any failure, and says so;
// then the program ends by that signal. A second one ends the program at once. While a program of
// the user's runs, such as an editor, a signal is its own: one sent to velmora-host alone is passed
// on, one from the terminal has reached it already. A wait for the user's answer on the terminal
// ends at the first signal, as if nobody had answered, however close to the start of the wait
// the signal came. A signal that was ignored when the program started stays ignored, by it and by
// the programs that it runs.
class Interruption {
 public:
  // Before any other thread starts, so that none of them receives the signals.
  Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  bool happened() const { return signal_ != 0; }
  // Can be read once it has happened, so that a wait for input can wait for this too.
  int woken() const { return wake_[0]; }
  // Called before a program of the user's starts, then with its process id once it has, or 0 when
  // it could not start; and once it has ended, with 0 again. A signal that comes in between is
  // passed on to it as soon as it is known. Answers false, and hands nothing over, once a signal
  // has come: the program is then not to start.
  [[nodiscard]] bool HandOver();
  void HandedTo(pid_t child);
  // Ends the program by the signal that interrupted it, if one did.
  void EndIfHappened() const;

 private:
  void Watch();
  // Of the first signal; a second one ends the program.
  void Happen(int signal_number);

  const sigset_t watched_;  // The signals above that were not ignored at the start.
  std::atomic<int> signal_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  bool handing_over_ = false;
  pid_t child_ = 0;
  int pending_ = 0;  // For the child that has not started yet.
};

}  // namespace standin
