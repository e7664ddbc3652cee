#pragma once

#include "framework/Events.h"

namespace klonar::cli {

// Events of the command line: Ctrl+C (SIGINT) sets the cancel flag instead of ending the
// program, for as long as the object lives; a second Ctrl+C ends the program.
class CliEvents : public framework::Events {
 public:
  CliEvents();
  ~CliEvents() override;
  CliEvents(const CliEvents&) = delete;
  CliEvents& operator=(const CliEvents&) = delete;

  bool cancelled() const override;
  // Sets the flag as Ctrl+C does (for tests).
  static void requestCancel();
};

}  // namespace klonar::cli
