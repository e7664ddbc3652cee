#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klonar::setup {

// What one run of the setup program wrote, kept beside its installed-files list as
// "<name>.iu.manifest" so that the installation can be undone. A text file in the
// program's code page with lines ending in CR LF; lines starting with ";" are comments.
// One line per item, in the order the installation made them, every path in drive form
// ("C:\Prog\prog.exe"):
//
//   Folder=<path>                    a folder it created (parents before children)
//   MenuFolder=<path>                a program-menu folder it created
//   File=<size> <sha256> <path>      a file it wrote, with the size and SHA-256 it wrote
//   Shortcut=<size> <sha256> <path>  a shortcut it wrote (".lnk" or ".desktop")
//   Backup=<path>                    an existing file it moved aside before writing there,
//   BackupTo=<path>                  and, on the next line, where that file went
//
// A file written twice is listed once, as it was written last. The manifest does not list
// itself.
class InstallManifest {
 public:
  enum class Kind { Folder, MenuFolder, File, Shortcut, Backup };
  struct Item {
    Kind kind = Kind::File;
    std::string path;  // the folder or file; for Backup the place the old file left
    std::int64_t size = 0;
    std::string sha256;
    std::string backup;  // Backup: where the old file is now
  };
  // A line that could not be read, 1-based.
  struct Refused {
    int line = 0;
    std::string text;
  };

  std::vector<Item> items;

  void addFolder(const std::string& path);
  // Replaces an earlier item of the same path, so that the last write counts.
  void addFile(const std::string& path, std::int64_t size, const std::string& sha256);
  void addBackup(const std::string& path, const std::string& movedTo);
  // The item that records a file written at path; null when there is none.
  Item* fileAt(const std::string& path);
  // Gives the folder or file item of that path the menu-folder or shortcut kind.
  void markMenuFolder(const std::string& path);
  void markShortcut(const std::string& path);

  // The manifest's lines (UTF-8), comments first.
  std::vector<std::string> lines() const;
  // Reads the lines; those that do not parse are left out and returned in refused.
  static InstallManifest parse(const std::vector<std::string>& lines,
                               std::vector<Refused>& refused);
};

}  // namespace klonar::setup
