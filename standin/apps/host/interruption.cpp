#include "standin/apps/host/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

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
    if (const pid_t child = child_; child > 0) {
      if (received.si_code != SI_KERNEL) kill(child, received.si_signo);
    } else if (signal_.exchange(received.si_signo) != 0) {
      EndBy(received.si_signo);
    } else {
      pthread_kill(main_thread_, kWakeSignal);
    }
  }
}

void Interruption::EndIfHappened() const {
  if (happened()) EndBy(signal_);
}

}  // namespace standin
