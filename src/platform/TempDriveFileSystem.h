#pragma once

#include <filesystem>

#include "platform/LocalFileSystem.h"

namespace klonar::platform {

// A local file system whose drive C: is a fresh temporary folder, removed with the object.
// Tests use it so that whole runs stay inside a sandbox.
class TempDriveFileSystem : public LocalFileSystem {
 public:
  TempDriveFileSystem();
  ~TempDriveFileSystem() override;
  TempDriveFileSystem(const TempDriveFileSystem&) = delete;
  TempDriveFileSystem& operator=(const TempDriveFileSystem&) = delete;

  // The native folder that C: maps to.
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace klonar::platform
