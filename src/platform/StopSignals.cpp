#include "platform/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

namespace klonar::platform {
namespace {

// Read by every thread that polls for a stop and written by the handler or the watcher:
// an atomic that is lock-free, so that the signal handler may set it too.
std::atomic<bool> gRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> gClosing = false;
const char* gNotice = "";
std::size_t gNoticeLength = 0;
struct sigaction gPreviousInt, gPreviousTerm;
sigset_t gPreviousMask;
std::thread gWatcher;

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// Only async-signal-safe calls here: it also runs as the handler of the signal. The second
// signal ends the program by the default action of that signal.
void onSignal(int sig) {
  if (gRequested) {
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(sig);
    return;
  }
  gRequested = true;
  ssize_t ignored = write(STDERR_FILENO, gNotice, gNoticeLength);
  (void)ignored;
}

void install(int sig, struct sigaction* previous) {
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_handler = onSignal;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(sig, &act, previous);
}

void watch() {
  sigset_t set = stopSet();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (gClosing) return;
    onSignal(sig);
  }
}

}  // namespace

StopSignals::StopSignals(const char* notice) {
  gNotice = notice;
  gNoticeLength = std::strlen(notice);
  gRequested = false;
  gClosing = false;
  install(SIGINT, &gPreviousInt);
  install(SIGTERM, &gPreviousTerm);
  sigset_t set = stopSet();
  pthread_sigmask(SIG_BLOCK, &set, &gPreviousMask);
  gWatcher = std::thread(watch);
}

StopSignals::~StopSignals() {
  gClosing = true;
  pthread_kill(gWatcher.native_handle(), SIGTERM);
  gWatcher.join();
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  pthread_sigmask(SIG_SETMASK, &gPreviousMask, nullptr);
  gRequested = false;
}

bool StopSignals::requested() {
  return gRequested;
}

void StopSignals::request() {
  gRequested = true;
}

void StopSignals::unblockInChild() {
  sigset_t set = stopSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace klonar::platform
