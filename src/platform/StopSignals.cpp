#include "platform/StopSignals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace klonar::platform {
namespace {

volatile std::sig_atomic_t gRequested = 0;
const char* gNotice = "";
std::size_t gNoticeLength = 0;
struct sigaction gPreviousInt, gPreviousTerm;

// Only async-signal-safe calls here.
void onSignal(int sig) {
  if (gRequested) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gRequested = 1;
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

}  // namespace

StopSignals::StopSignals(const char* notice) {
  gNotice = notice;
  gNoticeLength = std::strlen(notice);
  gRequested = 0;
  install(SIGINT, &gPreviousInt);
  install(SIGTERM, &gPreviousTerm);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gRequested = 0;
}

bool StopSignals::requested() {
  return gRequested != 0;
}

void StopSignals::request() {
  gRequested = 1;
}

}  // namespace klonar::platform
