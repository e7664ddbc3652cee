#include "setup/engine/WorkingFolderFileSystem.h"

#include "base/WinPath.h"

namespace klonar::setup {

std::string WorkingFolderFileSystem::resolved(std::string_view path) const {
  if (path.empty() || workingFolder_.empty()) return std::string(path);
  if (winpath::isRootedWithoutDrive(path))
    return (winpath::hasDrive(workingFolder_) ? workingFolder_.substr(0, 2) : std::string("C:")) +
           std::string(path);
  if (winpath::isAbsolute(path)) return std::string(path);
  return winpath::join(workingFolder_, path);
}

std::filesystem::path WorkingFolderFileSystem::native(std::string_view path) const {
  return inner_.native(resolved(path));
}

std::optional<std::string> WorkingFolderFileSystem::onMappedDrive(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  return inner_.onMappedDrive(resolved(path));
}

std::optional<std::filesystem::path> WorkingFolderFileSystem::writablePath(std::string_view path,
                                                                           std::string* why) const {
  if (!strict_) return native(path);
  std::optional<std::string> onDrive = onMappedDrive(path);
  if (!onDrive) {
    if (why) *why = "Invalid path";
    return std::nullopt;
  }
  // A drive's folder is the machine's: one that is not there is never made.
  std::error_code ec;
  if (!std::filesystem::is_directory(inner_.native(onDrive->substr(0, 3)), ec)) {
    if (why) *why = "The folder of drive " + onDrive->substr(0, 2) + " does not exist";
    return std::nullopt;
  }
  return inner_.writablePath(*onDrive, why);
}

}  // namespace klonar::setup
