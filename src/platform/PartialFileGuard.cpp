#include "platform/PartialFileGuard.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace klonar::platform {
namespace {

// Read by the signal handler: the path is complete whenever marked is set.
char markedPath[4096];
volatile sig_atomic_t marked = 0;
// While deferring, a stop signal is noted here and acted on when the deferring ends.
volatile sig_atomic_t deferring = 0;
volatile sig_atomic_t deferred = 0;

void removeMarkedAndEnd(int signal) {
  if (deferring) {
    if (!deferred) deferred = signal;
    return;
  }
  if (marked) ::unlink(markedPath);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

PartialFileGuard::PartialFileGuard(const std::filesystem::path& native) {
  marked = 0;
  const std::string& s = native.native();
  if (s.size() >= sizeof markedPath) return;
  std::memcpy(markedPath, s.c_str(), s.size() + 1);
  marked = 1;
}

PartialFileGuard::~PartialFileGuard() {
  marked = 0;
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
