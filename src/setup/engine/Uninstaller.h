#pragma once

#include <optional>
#include <set>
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

// Undoes one installation by its manifest (InstallManifest), or an installation that was
// ended half-way by its journal, writing what it does to a log in the setup program's style:
//   1. every file and shortcut the installation wrote is removed while its size and SHA-256
//      are still what the installation wrote; a file changed since is kept and reported. A
//      file the journal names as about to be written where there was none is removed (it
//      was written, or its partial file was), as is every partial file of the named files;
//   2. every old version the installation moved aside goes back into its place, unless a
//      kept file is there; one the journal names but that was not moved yet stays where it
//      is;
//   3. the manifest or journal goes (and an earlier installation's manifest that it
//      displaced comes back);
//   4. the folders and menu folders the installation created are removed when empty; one
//      that holds anything else is kept.
// A manifest line that does not parse, or that names a path on no mapped drive of the
// file system, is refused and reported; the rest goes on. A journal's last line cut short
// (a power cut while it was written) is left out. Every file system operation goes
// through fs, which should refuse writes outside the mapped drives.
class Uninstaller {
 public:
  Uninstaller(platform::FileSystem& fs, framework::Log& log) : fs_(fs), log_(log) {}

  // The manifests ("*.iu.manifest"), the journals of installations ended half-way
  // ("*.iu.journal") and the installed-files lists ("*.iu") in a folder, by name.
  static std::vector<std::string> manifestsIn(const platform::FileSystem& fs,
                                              const std::string& folder);
  static std::vector<std::string> journalsIn(const platform::FileSystem& fs,
                                             const std::string& folder);
  static std::vector<std::string> installedListsIn(const platform::FileSystem& fs,
                                                   const std::string& folder);
  // True for a journal's path (the rest are manifests).
  static bool isJournal(const std::string& path);
  // The partial folder an installation ended while it made its folder left in place of one
  // of the folder's missing parents (partialFileName), when there is one.
  static std::optional<std::string> stagedFor(const platform::FileSystem& fs,
                                              const std::string& folder);
  // Removes such a partial folder with what it holds (folders and a journal only); false
  // when it holds anything else or cannot be removed.
  static bool removeStaged(platform::FileSystem& fs, const std::string& staged);

  // Undoes the installation of that manifest or journal; the log ends with
  // "Количество ошибок: " and the number of things refused, kept or not carried out,
  // which is also returned.
  int run(const std::string& path);
  // The same without the count at the end.
  int undo(const std::string& path);

 private:
  void removeFiles(const InstallManifest& m);
  void restoreBackups(const InstallManifest& m, const std::string& skipTarget);
  void restore(const InstallManifest::Item& backup);
  void removeFolders(const InstallManifest& m);
  // Removes the partial file of a path when one is there (a write ended half-way).
  void removePartial(const std::string& path);
  // The path in drive form when it lies on a mapped drive; otherwise reported and counted.
  bool onDrive(std::string& path);
  void failure(const std::string& why, const std::string& text);

  platform::FileSystem& fs_;
  framework::Log& log_;
  int problems_ = 0;
  // Paths the journal names as about to be replaced whose new file it has not recorded:
  // what lies there after an old version was moved aside is this installation's.
  std::set<std::string> replacedUnrecorded_;
};

}  // namespace klonar::setup
