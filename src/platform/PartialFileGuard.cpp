#include "platform/PartialFileGuard.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace klonar::platform {
namespace {

// Read by the signal handler: the path is complete whenever marked is set.
char markedPath[4096];
volatile sig_atomic_t marked = 0;

void removeMarkedAndEnd(int signal) {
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
