#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DigestPool.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallJournal.h"
#include "setup/engine/InstallManifest.h"

namespace klonar::setup {

// Passes every operation to another file system and records in a manifest what it creates:
// the folders it makes (only those that did not exist, parents first), the files it puts
// in place (replace(), writeFile()) with the size and SHA-256 they have afterwards, and the
// files it moves aside (move()). A file this run wrote and then moves is recorded at its
// new place; moving an old file back to where it came from drops its backup record. Paths
// are recorded in drive form (onMappedDrive); what lies on no mapped drive is not recorded.
//
// With a journal (setJournal), each step is written to it first, and synced, before the
// step is taken: the folders about to be made, the move about to happen, the file about to
// be written (beginWrite: Writing or Replacing); the files put in place follow once their
// digest is known. A step whose journal line cannot be written is not taken (it fails with
// the journal's reason).
//
// A file that a copy fed to digests() is not read again: replace() takes the copy's digest,
// which completeDigests() puts into the manifest (and the journal) once its worker is done.
// Until then such a file's item has no size and digest.
class RecordingFileSystem : public platform::FileSystem {
 public:
  RecordingFileSystem(platform::FileSystem& inner, InstallManifest& manifest)
      : inner_(inner), manifest_(manifest) {}

  std::filesystem::path native(std::string_view path) const override { return inner_.native(path); }
  std::optional<std::string> onMappedDrive(std::string_view path) const override {
    return inner_.onMappedDrive(path);
  }
  std::optional<std::filesystem::path> writablePath(std::string_view path,
                                                    std::string* why = nullptr) const override {
    return inner_.writablePath(path, why);
  }

  bool createDirectories(std::string_view path, std::string* why = nullptr) override;
  bool createDirectory(std::string_view path, std::string* why = nullptr) override;
  bool move(std::string_view from, std::string_view to, std::string* why = nullptr) override;
  bool replace(std::string_view from, std::string_view to, std::string* why = nullptr) override;
  bool writeFile(std::string_view path, std::string_view bytes,
                 std::string* why = nullptr) override;
  bool beginWrite(std::string_view path, std::string* why = nullptr) override;
  // Writes the folders that do not exist yet and the files down in the journal with one
  // sync; making or writing them later adds no line of its own.
  bool announce(const std::vector<std::string>& folders, const std::vector<std::string>& files,
                std::string* why = nullptr) override;

  // From now on every step goes to the journal first (null: none). It must outlive its use.
  void setJournal(InstallJournal* journal) { journal_ = journal; }
  // Where an existing file that is announced will be moved before it is written over (its
  // backup), or nothing: announce() writes those moves and their folders down too.
  using BackupPlan = std::function<std::optional<std::string>(const std::string& file)>;
  void setBackupPlan(BackupPlan plan) { backupPlan_ = std::move(plan); }
  // The folders of path that do not exist yet, in drive form, parents first.
  std::vector<std::string> missingFolders(std::string_view path) const;
  // Gives the recorded folder or file the menu-folder or shortcut kind.
  void markMenuFolder(const std::string& path);
  void markShortcut(const std::string& path);
  // True when this run wrote the file that lies at path.
  bool wroteFile(std::string_view path);

  // Where copies into this file system hash what they write (install::copyFileWithProgress).
  platform::DigestPool& digests() { return digests_; }
  // Waits for the digests of the copied files and gives them to their manifest items.
  void completeDigests();

 private:
  // Writes the lines to the journal, if there is one; false with its reason.
  bool note(const std::vector<std::string>& lines, bool sync, std::string* why);
  void recordFile(std::string_view path);
  platform::FileSystem& inner_;
  InstallManifest& manifest_;
  InstallJournal* journal_ = nullptr;
  platform::DigestPool digests_;
  // The copied files whose manifest items wait for their digest, by drive-form path.
  std::map<std::string, platform::DigestPool::Ticket> pending_;
  // What the journal has from announce() and no step has used yet, in drive form.
  std::set<std::string> announcedFolders_, announcedFiles_;
  std::set<std::pair<std::string, std::string>> announcedMoves_;
  BackupPlan backupPlan_;
};

}  // namespace klonar::setup
