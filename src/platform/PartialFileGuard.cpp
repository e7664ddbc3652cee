#include "platform/PartialFileGuard.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace klonar::platform {
namespace {

// Read by the signal handler: the path is complete whenever marked is set. The mark is a
// lock-free atomic (the handler may run on another thread of the program: the setup
// wizard's Qt threads take signals too); its release store keeps the path's bytes before
// it, and a signal fence keeps them after the mark is cleared, so that a handler on the
// marking thread never reads a path half overwritten.
char markedPath[4096];
std::atomic<bool> marked = false;
static_assert(std::atomic<bool>::is_always_lock_free);
// While deferring, a stop signal is noted here and acted on when the deferring ends.
volatile sig_atomic_t deferring = 0;
volatile sig_atomic_t deferred = 0;

void removeMarkedAndEnd(int signal) {
  if (deferring) {
    if (!deferred) deferred = signal;
    return;
  }
  if (marked.load(std::memory_order_acquire)) ::unlink(markedPath);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

PartialFileGuard::PartialFileGuard(const std::filesystem::path& native) {
  marked.store(false, std::memory_order_seq_cst);
  const std::string& s = native.native();
  if (s.size() >= sizeof markedPath) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(markedPath, s.c_str(), s.size() + 1);
  marked.store(true, std::memory_order_release);
}

PartialFileGuard::~PartialFileGuard() {
  marked.store(false, std::memory_order_seq_cst);
}

DeferredStops::DeferredStops() {
  deferring = deferring + 1;
}

DeferredStops::~DeferredStops() {
  deferring = deferring - 1;
  if (deferring == 0 && deferred) {
    int signal = deferred;
    deferred = 0;
    ::raise(signal);
  }
}

void PartialFileGuard::removeOnSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeMarkedAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace klonar::platform
