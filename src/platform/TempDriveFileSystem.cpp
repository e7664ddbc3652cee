#include "platform/TempDriveFileSystem.h"

#include "platform/TempFolder.h"

namespace klonar::platform {

TempDriveFileSystem::TempDriveFileSystem()
    : LocalFileSystem(MachineProfile()), root_(makeTempFolder("klonar-drive-c")) {
  profile().setDrive('C', root_);
}

TempDriveFileSystem::~TempDriveFileSystem() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

}  // namespace klonar::platform
