#include "setup/engine/WorkingFolderFileSystem.h"

#include "base/WinPath.h"

namespace klonar::setup {

std::filesystem::path WorkingFolderFileSystem::native(std::string_view path) const {
  if (path.empty() || winpath::isAbsolute(path) || workingFolder_.empty())
    return inner_.native(path);
  return inner_.native(winpath::join(workingFolder_, path));
}

}  // namespace klonar::setup
