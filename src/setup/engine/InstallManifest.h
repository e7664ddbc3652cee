#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
//
// While an installation runs, the same lines are its journal ("<name>.iu.journal"), each
// written before the step it names (see InstallJournal), with two more kinds:
//
//   Writing=<path>                   a file is about to be written where there was none
//   Replacing=<path>                 a file is about to be written where there is one
//
// Read in order, the lines replay what happened: a later line about a path takes the place
// of an earlier one, a move of a file the run wrote moves its item (the manifest's lines
// replay to themselves).
class InstallManifest {
 public:
  enum class Kind { Folder, MenuFolder, File, Shortcut, Backup, Writing, Replacing };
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

  // In order. Whoever changes them other than through the calls below calls reindex()
  // before the next lookup.
  std::vector<Item> items;

  void addFolder(const std::string& path);
  // Replaces an earlier item of the same path (an intent included), so that the last write
  // counts.
  void addFile(const std::string& path, std::int64_t size, const std::string& sha256);
  // A write about to happen at path (Writing or Replacing); replaces an earlier intent there.
  void addIntent(Kind kind, const std::string& path);
  // A file moved from one place to another: the item of a file this run wrote moves with
  // it, the move back of an old version drops its backup, any other move is a backup.
  void applyMove(const std::string& from, const std::string& to);
  // The item that records a file written at path; null when there is none.
  Item* fileAt(const std::string& path);
  // Gives the folder or file item of that path the menu-folder or shortcut kind; false
  // when there is no such folder item (a folder the run did not create).
  bool markMenuFolder(const std::string& path);
  void markShortcut(const std::string& path);

  // The manifest's lines (UTF-8), comments first; intents are left out.
  std::vector<std::string> lines() const;
  // The line or lines of one item as the journal and the manifest write it.
  static std::vector<std::string> linesOf(const Item& item);
  // Reads and replays the lines; those that do not parse are left out and returned in
  // refused.
  static InstallManifest parse(const std::vector<std::string>& lines,
                               std::vector<Refused>& refused);
  // Rebuilds the lookups after items were changed directly.
  void reindex();

 private:
  void index(std::size_t i);
  // Erases the items at these positions (any order) and rebuilds the lookups.
  void eraseAt(std::vector<std::size_t> positions);
  // Positions by path: of the file items, of the intents, of the backups (path, backup), so
  // that an installation of many files looks each one up at once.
  std::unordered_map<std::string, std::size_t> written_, intents_;
  std::map<std::pair<std::string, std::string>, std::size_t> backups_;
};

}  // namespace klonar::setup
