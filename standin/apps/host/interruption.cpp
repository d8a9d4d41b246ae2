/*
 * Turns SIGINT and SIGTERM into a state that a command can poll or wait on. The constructor blocks
 * them in the calling thread, whose mask later threads inherit, and a detached thread takes them
 * one by one. It either marks the program as interrupted and writes to a pipe, or passes the
 * signal to a child; the mutex keeps that choice in step with HandOver and HandedTo.
 */
#include "standin/apps/host/interruption.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace standin {
namespace {

// Those of them that were not ignored when the program started: one that was, as a shell ignores
// Ctrl-C for a command that it runs in the background, stays so.
sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction taken = {};
    sigaction(signal_number, nullptr, &taken);
    if (taken.sa_handler != SIG_IGN) sigaddset(&signals, signal_number);
  }
  return signals;
}

[[noreturn]] void EndBy(int signal_number) {
  // The signal has been blocked since the constructor, so raise could not end the process by it
  // without these steps.
  signal(signal_number, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace

Interruption::Interruption() : watched_(StopSignals()) {
  if (pipe2(wake_, O_CLOEXEC) != 0) throw std::system_error(errno, std::system_category(), "pipe");
  pthread_sigmask(SIG_BLOCK, &watched_, nullptr);
  if (sigismember(&watched_, SIGINT) || sigismember(&watched_, SIGTERM)) {
    std::thread([this] { Watch(); }).detach();
  }
}

void Interruption::Watch() {
  while (true) {
    siginfo_t received;
    if (sigwaitinfo(&watched_, &received) < 0) continue;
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
  // Nothing here reads the byte back, so the pipe stays readable and a wait that starts later ends
  // at once as well.
  const char woken = 1;
  if (write(wake_[1], &woken, 1) != 1) EndBy(signal_number);  // Nothing could wait for it.
}

bool Interruption::HandOver() {
  const std::lock_guard lock(mutex_);
  // Checked under the mutex that Watch takes, so a signal either came first and prevents the
  // start, or comes later and is meant for the child.
  if (happened()) return false;
  handing_over_ = true;
  return true;
}

void Interruption::HandedTo(pid_t child) {
  const std::lock_guard lock(mutex_);
  child_ = child;
  const int pending = std::exchange(pending_, 0);
  if (child > 0) {
    if (pending) kill(child, pending);
    return;
  }
  // The child has ended or never started, so a signal still kept for it counts as the program's
  // own.
  handing_over_ = false;
  if (pending) Happen(pending);
}

void Interruption::EndIfHappened() const {
  if (happened()) EndBy(signal_);
}

}  // namespace standin
