#pragma once

#include <memory>

#include "framework/Events.h"

namespace klonar::platform {
class StopSignals;
}

namespace klonar::cli {

// Events of the command line. For as long as the object lives the program owns SIGINT
// (Ctrl+C) and SIGTERM: the Firebird client library is kept from shutting the connections
// down on them, and the first one sets the cancel flag (the command stops at its next
// safe point and finishes its work there); a second one ends the program at once, by the
// default action of that signal.
class CliEvents : public framework::Events {
 public:
  CliEvents();
  ~CliEvents() override;
  CliEvents(const CliEvents&) = delete;
  CliEvents& operator=(const CliEvents&) = delete;

  bool cancelled() const override;
  // Sets the flag as Ctrl+C does (for tests).
  static void requestCancel();

 private:
  std::unique_ptr<platform::StopSignals> signals_;
};

}  // namespace klonar::cli
