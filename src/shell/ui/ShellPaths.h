#pragma once

#include <string>

namespace klonar::shell::ui {

// Where the designer keeps its files beside the program: the list file "klonar.ini", the
// desktop settings ".dsk", the saved login ".psw" and the layout file "klonar.dfm". The
// program uses its own folder and name; tests a temporary folder.
struct ShellPaths {
  std::string listFile;      // folder + "klonar.ini"
  std::string desktopFile;   // the program's path with ".dsk"
  std::string passwordFile;  // the program's path with ".psw"
  std::string layoutFile;    // folder + "klonar.dfm"

  // The files of the running program.
  static ShellPaths ofProgram();
  // The files of a program named `program` (without extension) in a folder.
  static ShellPaths in(const std::string& folder, const std::string& program = "klonar");
};

}  // namespace klonar::shell::ui
