#pragma once

#include <string>
#include <vector>

#include "setup/engine/InstallManifest.h"

namespace klonar::framework {
class Log;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::setup {

// Undoes one installation by its manifest (InstallManifest), writing what it does to a log
// in the setup program's style:
//   1. every file and shortcut the installation wrote is removed while its size and SHA-256
//      are still what the installation wrote; a file changed since is kept and reported;
//   2. every old version the installation moved aside goes back into its place, unless a
//      kept file is there;
//   3. the manifest goes (and an earlier installation's manifest that it displaced comes
//      back);
//   4. the folders and menu folders the installation created are removed when empty; one
//      that holds anything else is kept.
// A manifest line that does not parse, or that names a path on no mapped drive of the
// file system, is refused and reported; the rest goes on. Every file system operation goes
// through fs, which should refuse writes outside the mapped drives.
class Uninstaller {
 public:
  Uninstaller(platform::FileSystem& fs, framework::Log& log) : fs_(fs), log_(log) {}

  // The manifests ("*.iu.manifest") and the installed-files lists ("*.iu") in a folder, by
  // name.
  static std::vector<std::string> manifestsIn(const platform::FileSystem& fs,
                                              const std::string& folder);
  static std::vector<std::string> installedListsIn(const platform::FileSystem& fs,
                                                   const std::string& folder);

  // Undoes the installation of that manifest; the log ends with "Количество ошибок: " and
  // the number of things refused, kept or not carried out, which is also returned.
  int run(const std::string& manifestPath);

 private:
  void removeFiles(const InstallManifest& m);
  void restoreBackups(const InstallManifest& m, const std::string& skipTarget);
  void restore(const InstallManifest::Item& backup);
  void removeFolders(const InstallManifest& m);
  // The path in drive form when it lies on a mapped drive; otherwise reported and counted.
  bool onDrive(std::string& path);
  void failure(const std::string& why, const std::string& text);

  platform::FileSystem& fs_;
  framework::Log& log_;
  int problems_ = 0;
};

}  // namespace klonar::setup
