#include "shell/ui/ShellPaths.h"

#include "base/WinPath.h"
#include "platform/SystemInfo.h"
#include "shell/DatabaseList.h"
#include "shell/DesktopSettings.h"
#include "shell/PasswordFile.h"

namespace klonar::shell::ui {

ShellPaths ShellPaths::ofProgram() {
  ShellPaths p;
  p.listFile = DatabaseList::defaultPath();
  p.desktopFile = DesktopSettings::defaultPath();
  p.passwordFile = PasswordFile::defaultPath();
  p.layoutFile = (platform::programFolder() / "klonar.dfm").string();
  return p;
}

ShellPaths ShellPaths::in(const std::string& folder, const std::string& program) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  ShellPaths p;
  p.listFile = dir + "klonar.ini";
  p.desktopFile = dir + program + ".dsk";
  p.passwordFile = dir + program + ".psw";
  p.layoutFile = dir + "klonar.dfm";
  return p;
}

}  // namespace klonar::shell::ui
