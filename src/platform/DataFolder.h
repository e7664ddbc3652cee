#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace klonar::platform {

// The folder in which the designer keeps the files that live beside the program: the
// database list "klonar.ini", the desktop settings ".dsk", the saved login ".psw", the
// layout "klonar.dfm" and the installer root "Installs\". In order:
// - $KLONAR_HOME when it is set and not empty (relative to the working folder);
// - the program's own folder, when the program may write there and it is not the folder
//   the programs are installed into (a build folder, an unpacked copy);
// - else the per-user data folder $XDG_DATA_HOME/klonar, by default
//   ~/.local/share/klonar.
class DataFolder {
 public:
  enum class Source { Environment, Program, PerUser };

  // What the choice depends on; of() reads them from the running process.
  struct Inputs {
    std::filesystem::path programFolder;
    std::string klonarHome;   // $KLONAR_HOME
    std::string xdgDataHome;  // $XDG_DATA_HOME
    std::string home;         // $HOME
    // The folders the programs are installed into; a program there never writes beside
    // itself, even when it could (run by root).
    std::vector<std::filesystem::path> installedFolders;
    std::function<bool(const std::filesystem::path&)> writable;
  };

  // The folder of the running program.
  static DataFolder of();
  static DataFolder of(const Inputs& inputs);

  // An absolute path.
  const std::filesystem::path& path() const { return path_; }
  Source source() const { return source_; }
  // One line for --version: "Data folder: PATH (why this one)".
  std::string describe() const;
  // The path of a file inside the folder, as a string.
  std::string file(const std::string& name) const;

  // Creates the folder (and its parents) when it is missing. Throws Error (kind FileError)
  // naming the folder when it cannot be created or when the name is not a folder.
  void ensure() const { ensure(path_); }
  static void ensure(const std::filesystem::path& folder);

 private:
  std::filesystem::path path_;
  Source source_ = Source::Program;
};

}  // namespace klonar::platform
