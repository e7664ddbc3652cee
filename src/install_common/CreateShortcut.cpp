#include "install_common/CreateShortcut.h"

#include "platform/ShellLink.h"

namespace klonar::install {

void createShortcut(platform::FileSystem& fs, std::string_view target, std::string_view linkFile,
                    std::string_view description, std::string_view arguments,
                    std::string_view workingFolder) {
  platform::ShellLink link;
  link.arguments = arguments;
  link.description = description;
  link.workingFolder = workingFolder;
  link.targetPath = target;
  platform::writeShellLink(fs, linkFile, link);
}

}  // namespace klonar::install
