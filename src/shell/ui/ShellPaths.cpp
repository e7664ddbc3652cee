#include "shell/ui/ShellPaths.h"

#include "base/Error.h"
#include "base/WinPath.h"
#include "framework/Prompter.h"
#include "platform/DataFolder.h"
#include "platform/SystemInfo.h"

namespace klonar::shell::ui {

ShellPaths ShellPaths::ofProgram() {
  std::string program = winpath::changeExtension(platform::programFileName(), "");
  return in(platform::DataFolder::of().path().string(), program.empty() ? "klonar" : program);
}

ShellPaths ShellPaths::in(const std::string& folder, const std::string& program) {
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  ShellPaths p;
  p.folder = folder;
  p.listFile = dir + "klonar.ini";
  p.desktopFile = dir + program + ".dsk";
  p.passwordFile = dir + program + ".psw";
  p.layoutFile = dir + "klonar.dfm";
  return p;
}

bool ShellPaths::prepare(framework::Prompter& prompter) const {
  if (folder.empty()) return true;
  try {
    platform::DataFolder::ensure(folder);
    return true;
  } catch (const Error& e) {
    prompter.errorBox(e.text());
    return false;
  }
}

}  // namespace klonar::shell::ui
