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

}  // namespace klonar::platform
