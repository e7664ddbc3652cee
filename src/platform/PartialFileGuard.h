#pragma once

#include <filesystem>

namespace klonar::platform {

// Marks the one file that is being written under its partial name, so that a process
// ended by SIGINT, SIGTERM or SIGHUP removes it on the way out (removeOnSignals). One file
// at a time: a guard replaces the mark of an earlier one, and its end clears the mark.
class PartialFileGuard {
 public:
  explicit PartialFileGuard(const std::filesystem::path& native);
  ~PartialFileGuard();
  PartialFileGuard(const PartialFileGuard&) = delete;
  PartialFileGuard& operator=(const PartialFileGuard&) = delete;

  // Installs the handlers: they remove the marked file, then end the process by the same
  // signal as it would have ended without them. A signal the process ignores stays ignored.
  static void removeOnSignals();
};

// While one exists (on the thread that changes the files), SIGINT, SIGTERM and SIGHUP taken
// by the handlers of PartialFileGuard::removeOnSignals wait: the handlers note the first one,
// and the end of the last DeferredStops acts on it. For a few steps that must happen
// together (creating a folder and the record that it was created).
class DeferredStops {
 public:
  DeferredStops();
  ~DeferredStops();
  DeferredStops(const DeferredStops&) = delete;
  DeferredStops& operator=(const DeferredStops&) = delete;
};

}  // namespace klonar::platform
