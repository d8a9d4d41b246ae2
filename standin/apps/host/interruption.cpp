#include "standin/apps/host/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace standin {
namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

[[noreturn]] void EndBy(int signal_number) {
  signal(signal_number, SIG_DFL);
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // Only if the signal was ignored when the program started.
}

// Sent to the main thread to break off a read of the terminal: it is handled without restarting
// the call.
constexpr int kWakeSignal = SIGUSR1;

}  // namespace

Interruption::Interruption() {
  struct sigaction wake = {};
  wake.sa_handler = [](int) {};
  sigemptyset(&wake.sa_mask);
  sigaction(kWakeSignal, &wake, nullptr);
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([this] { Watch(); }).detach();
}

void Interruption::Watch() {
  const sigset_t signals = StopSignals();
  while (true) {
    siginfo_t received;
    if (sigwaitinfo(&signals, &received) < 0) continue;
    const std::lock_guard lock(mutex_);
    if (!handing_over_) {
      Happen(received.si_signo);
    } else if (received.si_code != SI_KERNEL) {
      if (child_ > 0) {
        kill(child_, received.si_signo);
      } else {
        pending_ = received.si_signo;
      }
    }
  }
}

void Interruption::Happen(int signal_number) {
  if (signal_.exchange(signal_number) != 0) EndBy(signal_number);
  pthread_kill(main_thread_, kWakeSignal);
}

void Interruption::HandOver() {
  const std::lock_guard lock(mutex_);
  handing_over_ = true;
}

void Interruption::HandedTo(pid_t child) {
  const std::lock_guard lock(mutex_);
  child_ = child;
  const int pending = std::exchange(pending_, 0);
  if (child > 0) {
    if (pending) kill(child, pending);
    return;
  }
  handing_over_ = false;
  if (pending) Happen(pending);
}

void Interruption::EndIfHappened() const {
  if (happened()) EndBy(signal_);
}

}  // namespace standin
