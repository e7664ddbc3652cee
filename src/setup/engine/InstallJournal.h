#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AppendOnlyFile.h"

namespace klonar::setup {

// The journal of an installation while it runs: manifest lines (InstallManifest) in the
// program's code page, each ending in CR LF, appended before the step they name and synced
// where the step changes the disk, so that an installation ended at any moment (SIGKILL, a
// power cut) can be undone from it. A last line cut short by a power cut ends without its
// LF; readers leave it out.
class InstallJournal {
 public:
  // "<installed-files list>.journal" beside the list.
  static std::string pathFor(const std::string& installedList) {
    return installedList + ".journal";
  }

  // Creates the journal (it must not exist) with its comment and these lines, synced.
  bool create(const std::filesystem::path& native, const std::vector<std::string>& lines,
              std::string* why);
  // Appends lines; with sync they are on the disk when it returns. Once a write failed
  // every later one fails too, with the same reason: no step goes unrecorded after a gap.
  bool write(const std::vector<std::string>& lines, bool sync, std::string* why);
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }

  // The lines of a journal's or manifest's bytes, without a last line cut short.
  static std::vector<std::string> linesOf(std::string_view bytes);

 private:
  platform::AppendOnlyFile file_;
  std::string broken_;
};

}  // namespace klonar::setup
