#include "db/SignalShutdown.h"

#include <ibase.h>

#include <mutex>

#include "db/DatabaseError.h"

namespace klonar::db {
namespace {

int refuseSignalReason(const int reason, const int, void*) {
  return reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

void refuseSignalShutdown() {
  static std::once_flag once;
  std::call_once(once, [] {
    ISC_STATUS_ARRAY status = {0};
    if (fb_shutdown_callback(status, refuseSignalReason, fb_shut_confirmation, nullptr))
      throw DatabaseError::fromStatus(status);
  });
}

}  // namespace klonar::db
