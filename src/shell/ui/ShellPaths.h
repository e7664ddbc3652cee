#pragma once

#include <string>

namespace klonar::framework {
class Prompter;
}

namespace klonar::shell::ui {

// Where the designer keeps its own files: the list file "klonar.ini", the desktop settings
// ".dsk", the saved login ".psw" and the layout file "klonar.dfm". The program uses its
// data folder (platform::DataFolder) and its name; tests a temporary folder.
struct ShellPaths {
  std::string folder;        // the folder that holds them
  std::string listFile;      // folder + "klonar.ini"
  std::string desktopFile;   // folder + the program's name with ".dsk"
  std::string passwordFile;  // folder + the program's name with ".psw"
  std::string layoutFile;    // folder + "klonar.dfm"

  // The files of the running program.
  static ShellPaths ofProgram();
  // The files of a program named `program` (without extension) in a folder.
  static ShellPaths in(const std::string& folder, const std::string& program = "klonar");

  // Creates the folder when it is missing. When that fails the error box names the folder
  // and the program goes on without its files; returns false then.
  bool prepare(framework::Prompter& prompter) const;
};

}  // namespace klonar::shell::ui
