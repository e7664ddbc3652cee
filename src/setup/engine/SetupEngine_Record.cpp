// The record of an installation: the drives it may write on, the lock of its folder, the
// journal it keeps while it runs, the manifest it leaves, and the old files it sets aside.

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/TextLog.h"
#include "platform/PartialFileGuard.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"
#include "setup/engine/Uninstaller.h"

namespace klonar::setup {
namespace {

using platform::shownPath;

}  // namespace

bool SetupEngine::checkDriveRoots() {
  std::vector<std::string> targets{installFolder(),  folders_.system,  folders_.programs,
                                   folders_.desktop, folders_.startup, folders_.startMenu};
  db::DataSet& info = tables().mtSetupInfo;
  forEachRecord(info, [&] { targets.push_back(fieldText(info, "FileTo")); });
  db::DataSet& ini = tables().mtGen_IniFiles;
  forEachRecord(ini, [&] { targets.push_back(expand(fieldText(ini, "IniFileName"))); });
  std::string checked;
  for (const std::string& target : targets) {
    std::optional<std::string> onDrive = target.empty() ? std::nullopt : fs_.onMappedDrive(target);
    if (!onDrive || checked.find((*onDrive)[0]) != std::string::npos) continue;
    checked += (*onDrive)[0];
    const std::string root = onDrive->substr(0, 3);
    if (fs_.isDirectory(root)) continue;
    showError("Диск " + root.substr(0, 2) + " сопоставлен каталогу " + fs_.native(root).string() +
              ", которого нет.\rПроверьте строку " + root.substr(0, 1) +
              "= раздела [Drives] профиля машины: каталог диска программа установки не создаёт.");
    return false;
  }
  return true;
}

bool SetupEngine::beginInstallation() {
  const std::string folder = winpath::withoutTrailingSeparator(installFolder());
  std::optional<std::string> onDrive = fs_.onMappedDrive(folder);
  const std::string journalPath =
      fs_.onMappedDrive(InstallJournal::pathFor(installedListPath())).value_or("");
  if (folder.find("{INSTALLDIR}") != std::string::npos || !onDrive || journalPath.empty())
    return true;
  const std::string shown = shownPath(*onDrive);
  std::string why;
  // Setup programs on one drive take its folder's lock one at a time while each takes its
  // installation folder's: so no two create the same folders, and the second into one
  // folder finds it held at once.
  if (!driveLock_.lock(fs_.native(onDrive->substr(0, 3)), true, &why)) {
    showError("Не могу начать установку в " + shown + ": " + why);
    return false;
  }
  struct Release {
    platform::FolderLock& lock;
    ~Release() { lock.unlock(); }
  } release{driveLock_};
  if (fs_.isDirectory(folder)) {
    if (!folderLock_.lock(fs_.native(folder), false, &why)) {
      showError(why == "held"
                    ? "В каталог " + shown + " уже устанавливает другая программа установки."
                    : "Не могу начать установку в " + shown + ": " + why);
      return false;
    }
    if (targets_.isFile(journalPath)) undoEndedInstallation(journalPath);
  }
  const std::vector<std::string> created = fs_.missingFolders(*onDrive);
  if (!stageInstallationFolder(created, journalPath, &why)) {
    showError("Не могу начать запись установки в " + shown + ": " + why);
    return false;
  }
  for (const std::string& f : created)
    manifest_.addFolder(f);
  if (!created.empty()) createdFolder_ = folder;
  // Again: undoing the ended installation may have removed the folder the lock was on.
  if (!folderLock_.lock(fs_.native(folder), false, &why)) {
    showError("Не могу начать установку в " + shown + ": " + why);
    return false;
  }
  fs_.setJournal(&journal_);
  // As setAside and moveOldVersion move a file aside.
  fs_.setBackupPlan([this](const std::string& file) -> std::optional<std::string> {
    if (folders_.backup.empty() || fs_.wroteFile(file)) return std::nullopt;
    return backupFolderOf(file) + winpath::namePart(file);
  });
  return true;
}

bool SetupEngine::stageInstallationFolder(const std::vector<std::string>& missing,
                                          const std::string& journalPath, std::string* why) {
  // The folders and the journal that records them come into being together: made under the
  // partial name of the first missing folder, the journal inside, then renamed into place
  // at once. A run ended before that leaves only the partial folder, which the next run or
  // the uninstall removes.
  platform::DeferredStops together;
  std::vector<std::string> lines;
  for (const std::string& f : missing)
    lines.push_back("Folder=" + f);
  if (missing.empty()) return journal_.create(fs_.native(journalPath), lines, why);
  const std::string& top = missing.front();
  const std::string staged = platform::partialFileName(top);
  removeStagedFolder(staged);
  auto stagedPath = [&](const std::string& p) { return staged + p.substr(top.size()); };
  bool ok = true;
  for (const std::string& f : missing)
    ok = ok && targets_.createDirectory(stagedPath(f), why);
  ok = ok && journal_.create(fs_.native(stagedPath(journalPath)), lines, why) &&
       targets_.move(staged, top, why);
  if (!ok) {
    journal_.close();
    removeStagedFolder(staged);
  }
  return ok;
}

void SetupEngine::removeStagedFolder(const std::string& staged) {
  Uninstaller::removeStaged(targets_, staged);
}

void SetupEngine::undoEndedInstallation(const std::string& journalPath) {
  framework::TextLog log;
  undoneProblems_ = Uninstaller(targets_, log).undo(journalPath);
  undoneLines_ = log.texts();
  // The backup folders of the ended installation are gone with it.
  chooseBackupFolder();
}

void SetupEngine::setAside(const std::string& path, bool logged) {
  if (folders_.backup.empty() || !fs_.isFile(path) || fs_.wroteFile(path)) return;
  if (logged && logWindow_) {
    moveOldVersion(path);
    return;
  }
  std::string backup = backupFolderOf(path);
  if (fs_.createDirectories(backup)) fs_.move(path, backup + winpath::namePart(path));
}

void SetupEngine::createShellFolderFor(const std::string& link) {
  const std::string folder = winpath::folderDir(link);
  for (const std::string* shell :
       {&folders_.programs, &folders_.desktop, &folders_.startup, &folders_.startMenu})
    if (!shell->empty() && winpath::withoutTrailingSeparator(*shell) == folder &&
        !fs_.isDirectory(folder)) {
      std::string why;
      if (!fs_.createDirectories(folder, &why)) throw Error(ErrorKind::File, why);
      return;
    }
}

void SetupEngine::writeManifest() {
  const std::string path = installedListPath() + ".manifest";
  setAside(path, false);
  fs_.completeDigests();
  std::string why;
  std::string bytes;
  for (const std::string& line : manifest_.lines())
    bytes += text::toCp1251(line) + "\r\n";
  if (!fs_.replaceFile(path, bytes, &why))
    throw Error(ErrorKind::File, "Cannot create file " + shownPath(path) + ". " + why);
  if (!journal_.isOpen()) return;
  // The manifest is whole: the installation is complete, its journal has done its work.
  journal_.close();
  fs_.setJournal(nullptr);
  targets_.removeFile(InstallJournal::pathFor(installedListPath()));
}

}  // namespace klonar::setup
