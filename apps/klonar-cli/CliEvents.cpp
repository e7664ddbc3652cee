#include "CliEvents.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "db/SignalShutdown.h"

namespace klonar::cli {
namespace {

volatile std::sig_atomic_t gCancelled = 0;
struct sigaction gPreviousInt, gPreviousTerm;

const char kStopping[] =
    "klonar-cli: получен сигнал остановки; повторный сигнал завершит программу сразу\n";

// Only async-signal-safe calls here.
void onSignal(int sig) {
  if (gCancelled) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gCancelled = 1;
  ssize_t ignored = write(STDERR_FILENO, kStopping, sizeof kStopping - 1);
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

CliEvents::CliEvents() {
  gCancelled = 0;
  install(SIGINT, &gPreviousInt);
  install(SIGTERM, &gPreviousTerm);
  db::refuseSignalShutdown();
}

CliEvents::~CliEvents() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gCancelled = 0;
}

bool CliEvents::cancelled() const {
  return gCancelled != 0;
}

void CliEvents::requestCancel() {
  gCancelled = 1;
}

}  // namespace klonar::cli
