#include "CliEvents.h"

#include "db/SignalShutdown.h"
#include "platform/StopSignals.h"

namespace klonar::cli {
namespace {

const char kStopping[] =
    "klonar-cli: получен сигнал остановки; повторный сигнал завершит программу сразу\n";

}  // namespace

CliEvents::CliEvents() : signals_(std::make_unique<platform::StopSignals>(kStopping)) {
  db::refuseSignalShutdown();
}

CliEvents::~CliEvents() = default;

bool CliEvents::cancelled() const {
  return platform::StopSignals::requested();
}

void CliEvents::requestCancel() {
  platform::StopSignals::request();
}

}  // namespace klonar::cli
