#pragma once

#include "platform/FileSystem.h"
#include "platform/MachineProfile.h"

namespace klonar::platform {

// The real file system, with drive letters mapped as the machine profile says. The working
// folder is the process's current folder.
class LocalFileSystem : public FileSystem {
 public:
  explicit LocalFileSystem(MachineProfile profile = MachineProfile::load());
  // The process-wide file system over the machine profile of MachineProfile::load().
  static LocalFileSystem& instance();

  std::filesystem::path native(std::string_view path) const override;
  // A drive is mapped when the profile's [Drives] names it; C: always is.
  std::optional<std::string> onMappedDrive(std::string_view path) const override;

  const MachineProfile& profile() const { return profile_; }
  MachineProfile& profile() { return profile_; }

 private:
  // The drive letter of the current folder, else C.
  char workingDrive() const;
  MachineProfile profile_;
};

}  // namespace klonar::platform
