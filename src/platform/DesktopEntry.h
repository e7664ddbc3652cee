#pragma once

#include <filesystem>
#include <string>

namespace klonar::platform {

// A freedesktop menu entry that starts a program: what a Linux desktop shows for a
// shortcut in its applications menu or on the desktop.
struct DesktopEntry {
  std::string name;                     // UTF-8
  std::filesystem::path program;        // native path of the program to start
  std::filesystem::path workingFolder;  // native; left out when empty
};

// The entry as a ".desktop" file (UTF-8, as the format requires): type Application, the
// name, Exec with the program quoted and escaped by the Exec rules, Path, Terminal false.
std::string desktopEntryText(const DesktopEntry& entry);

}  // namespace klonar::platform
