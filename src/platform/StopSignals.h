#pragma once

namespace klonar::platform {

// For as long as the object lives the program owns SIGINT (Ctrl+C) and SIGTERM: the first
// one writes `notice` to stderr and raises the stop request, which long operations poll
// (they stop at their next safe point and finish their work there); a second one ends the
// program at once, by the default action of that signal. The previous handlers come back
// when the object goes. One object at a time, made before the program starts threads.
//
// The signals are taken by a thread of the object's own: they are blocked in the thread
// that makes the object, and so in every thread it starts afterwards (the database
// engine's, the interface's, the copy workers): once a handler of these signals has run
// in the program, the embedded Firebird engine can hang in a later detach for good.
// Programs started meanwhile inherit the blocked signals, so whoever starts one unblocks
// them in the child (unblockInChild). A signal sent to one thread (raise) is not seen.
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
  // Unblocks both signals in the calling thread: for a child process between its fork and
  // its exec. Async-signal-safe.
  static void unblockInChild();
};

}  // namespace klonar::platform
