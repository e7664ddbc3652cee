#include "CliEvents.h"

#include <csignal>

namespace klonar::cli {
namespace {

volatile std::sig_atomic_t gCancelled = 0;
void (*gPrevious)(int) = SIG_DFL;

void onInterrupt(int) {
  if (gCancelled) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  gCancelled = 1;
}

}  // namespace

CliEvents::CliEvents() {
  gCancelled = 0;
  gPrevious = std::signal(SIGINT, onInterrupt);
}

CliEvents::~CliEvents() {
  std::signal(SIGINT, gPrevious == SIG_ERR ? SIG_DFL : gPrevious);
  gCancelled = 0;
}

bool CliEvents::cancelled() const {
  return gCancelled != 0;
}

void CliEvents::requestCancel() {
  gCancelled = 1;
}

}  // namespace klonar::cli
