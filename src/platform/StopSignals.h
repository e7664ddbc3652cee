#pragma once

namespace klonar::platform {

// For as long as the object lives the program owns SIGINT (Ctrl+C) and SIGTERM: the first
// one writes `notice` to stderr and raises the stop request, which long operations poll
// (they stop at their next safe point and finish their work there); a second one ends the
// program at once, by the default action of that signal. The previous handlers come back
// when the object goes. One object at a time.
class StopSignals {
 public:
  // `notice` must outlive the object (a string literal).
  explicit StopSignals(const char* notice);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether a stop was requested since the object was made; false when there is none.
  static bool requested();
  // Raises the stop request as a signal does (for tests).
  static void request();
};

}  // namespace klonar::platform
