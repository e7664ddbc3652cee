// The copy run: backup folder, copy list, copying with backups, menu folders, shortcuts,
// ini files, the setup log and the installed-files list.

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Events.h"
#include "install_common/CopyDirectory.h"
#include "install_common/CreateShortcut.h"
#include "install_common/FileCopy.h"
#include "install_common/InstallTags.h"
#include "platform/DesktopEntry.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {
namespace {

using install::endsWithBackslash;
using install::nameWithoutExtension;
using install::substituteTag;
using platform::shownPath;

// Creating a folder and moving a file are errors whenever the file system does not carry
// them out; the message is the system's reason.
void createFolder(platform::FileSystem& fs, const std::string& folder) {
  std::string why;
  if (!fs.createDirectories(folder, &why))
    throw Error(ErrorKind::File, why.empty() || folder.empty() ? "Invalid path" : why);
}

void moveFile(platform::FileSystem& fs, const std::string& from, const std::string& to) {
  std::string why;
  if (!fs.move(from, to, &why)) throw Error(ErrorKind::File, why);
}

// Lines as Windows-1251 text, each ended by CR LF.
std::string textFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += text::toCp1251(line) + "\r\n";
  return bytes;
}

// Saves the lines in place of the file as a whole (a run ended half-way leaves the old file).
void saveTextFile(platform::FileSystem& fs, const std::string& path,
                  const std::vector<std::string>& lines) {
  std::string why;
  if (!fs.replaceFile(path, textFile(lines), &why))
    throw Error(ErrorKind::File, "Cannot create file " + shownPath(path) + ". " + why);
}

void appendRecord(db::DataSet& table,
                  std::initializer_list<std::pair<const char*, std::string>> v) {
  table.append();
  for (const auto& [field, value] : v)
    table.field(field).setText(value);
  table.post();
}

// True when the setup type takes the files of the current group.
bool takes(SetupType type, db::DataSet& group) {
  switch (type) {
    case SetupType::Maximal:
      return true;
    case SetupType::Typical:
      return fieldBool(group, "TypycalSetup") || fieldBool(group, "MinimalSetup");
    case SetupType::Minimal:
      return fieldBool(group, "MinimalSetup");
    case SetupType::Custom:
      return fieldBool(group, "Checked");
    case SetupType::None:
      break;
  }
  return false;
}

}  // namespace

std::string SetupEngine::payloadFolder() const {
  return winpath::directoryForm(
      winpath::directoryForm(winpath::directoryForm(services_.workingFolder) + "Install\\") +
      product_.DefaultCatalogName);
}

std::string SetupEngine::installFolder() {
  return winpath::directoryForm(expand("{INSTALLDIR}"));
}

void SetupEngine::chooseBackupFolder() {
  std::string folder = installFolder();
  folders_.backup = winpath::directoryForm(folder + "Bak");
  for (int n = 0; fs_.isDirectory(folders_.backup); ++n)
    folders_.backup = winpath::directoryForm(folder + "Bak" + std::to_string(n));
}

void SetupEngine::buildCopyList() {
  EngineTables& d = tables();
  EngineTables::open(d.mtSetupInfo);
  std::string payload = payloadFolder();
  forEachRecord(d.mtModuls, [&] {
    appendRecord(d.mtSetupInfo, {{"FileFrom", payload + fieldText(d.mtModuls, "Source")},
                                 {"FileTo", winpath::directoryForm(folders_.system)},
                                 {"IsFile", ""}});
  });
  forEachRecord(d.mtFiles, [&] {
    if (!d.mtGroups.isActive() ||
        !d.mtGroups.locate("GroupSetupID", db::Value::integer(fieldInt(d.mtFiles, "GroupID")))) {
      showError("Не найдена группа! (В ссылках из файлов)");
      return;
    }
    if (!takes(choices_.type, d.mtGroups)) return;
    std::string source = fieldText(d.mtFiles, "Source");
    appendRecord(d.mtSetupInfo,
                 {{"FileFrom", payload + source},
                  {"FileTo", expand(fieldText(d.mtFiles, "Dest")) + winpath::namePart(source)},
                  {"IsFile", fieldText(d.mtFiles, "IsFile")}});
  });
}

std::string SetupEngine::targetOf(const std::string& fileFrom, const std::string& fileTo) const {
  return endsWithBackslash(fileTo) ? winpath::directoryForm(fileTo) + winpath::namePart(fileFrom)
                                   : fileTo;
}

std::string SetupEngine::backupFolderOf(const std::string& target) {
  std::string folder = winpath::directoryForm(winpath::folderPart(target));
  std::string install = installFolder();
  // Both in drive form where they lie on a drive, so that "c:\Uchet" and "C:\Uchet" are one.
  std::optional<std::string> a = fs_.onMappedDrive(folder), b = fs_.onMappedDrive(install);
  if (a && b) {
    folder = winpath::directoryForm(*a);
    install = winpath::directoryForm(*b);
  }
  folder = substituteTag(folder, install, "");
  // A folder outside the installation folder keeps its path without its root: a module of
  // C:\Windows\System32 goes to Bak\Windows\System32\ (a drive has no place inside a folder
  // name).
  if (winpath::hasDrive(folder)) folder.erase(0, 2);
  while (!folder.empty() && winpath::isSeparator(folder.front()))
    folder.erase(0, 1);
  return folders_.backup + folder;
}

void SetupEngine::logFailure(const std::exception& e, const std::string& failure) {
  ++progress_.installErrors;
  const auto* error = dynamic_cast<const Error*>(&e);
  logWindow_->append((error ? error->text() : errorText("Exception", e.what())) + "\r" + failure);
}

void SetupEngine::addInstalledTarget(const std::string& path) {
  appendRecord(tables().mtUninstall, {{"FileName", path}});
}

void SetupEngine::copyFile(const std::string& source, const std::string& destination,
                           const install::BeforeReplace& beforeReplace) {
  install::copyFileWithProgress(fs_, source, destination, logWindow_.get(), beforeReplace,
                                install::Placement::Whole, &fs_.digests());
}

std::string SetupEngine::moveOldVersion(const std::string& target) {
  std::string backup = backupFolderOf(target);
  try {
    createFolder(fs_, backup);
  } catch (const std::exception& e) {
    logFailure(e, "Каталог " + shownPath(backup) + " не создан");
  }
  try {
    moveFile(fs_, target, backup + winpath::namePart(target));
    logWindow_->append("Старая версия файла " + shownPath(target) + " перенесена в " +
                       shownPath(backup));
    return backup + winpath::namePart(target);
  } catch (const std::exception& e) {
    logFailure(e, "Старую версию файла " + shownPath(target) + " не могу перенести");
  }
  return {};
}

void SetupEngine::announceCopyList() {
  std::vector<std::string> folders, files;
  db::DataSet& info = tables().mtSetupInfo;
  forEachRecord(info, [&] {
    std::string fileTo = fieldText(info, "FileTo");
    folders.push_back(winpath::folderDir(fileTo));
    if (text::trim(fieldText(info, "IsFile")) != "N")
      files.push_back(targetOf(fieldText(info, "FileFrom"), fileTo));
  });
  fs_.announce(folders, files);
}

void SetupEngine::copyRecord() {
  SetupLogWindow& log = *logWindow_;
  db::DataSet& info = tables().mtSetupInfo;
  std::string fileFrom = fieldText(info, "FileFrom");
  std::string fileTo = fieldText(info, "FileTo");
  bool folderEntry = text::trim(fieldText(info, "IsFile")) == "N";

  std::string folder = winpath::folderDir(fileTo);
  if (!fs_.isDirectory(folder)) {
    log.append("");
    try {
      createFolder(fs_, folder);
      log.append("Создан каталог " + shownPath(folder));
    } catch (const std::exception& e) {
      logFailure(e, "Каталог " + shownPath(folder) + " не создан");
    }
  }
  log.append("");
  if (!fs_.isFile(fileFrom) && !folderEntry) {
    showError("Файла в инсталляции не найдено: " + shownPath(fileFrom));
    return;
  }
  std::string target, movedTo;
  try {
    target = targetOf(fileFrom, fileTo);
    // A single file is moved aside only once its copy is complete, just before the copy
    // takes its place: a copy that fails leaves the old version where it was.
    auto setOldVersionAside = [&] {
      if (fs_.isFile(target)) movedTo = moveOldVersion(target);
    };
    if (folderEntry) {
      setOldVersionAside();
      // A file of the folder that lies where one goes is set aside like any old version,
      // so that undoing the installation brings it back.
      install::copyDirectory(fs_, fileFrom, fileTo, "", log, &log, services_.events,
                             install::Placement::Whole, &fs_.digests(),
                             [this](const std::string& file) { setAside(file, true); });
    } else {
      copyFile(fileFrom, fileTo, [&](const std::string&) { setOldVersionAside(); });
    }
    addInstalledTarget(target);
    log.append("Файл " + shownPath(fileFrom) + " скопирован");
  } catch (const std::exception& e) {
    logFailure(e, "Файл " + shownPath(fileFrom) + " не скопирован");
    if (!movedTo.empty() && !fs_.exists(target) && fs_.move(movedTo, target))
      log.append("Старая версия файла " + shownPath(target) + " возвращена из " +
                 shownPath(winpath::folderPart(movedTo)));
  }
  log.stepOverall();
  services_.events.processEvents();
}

void SetupEngine::install() {
  progress_.installErrors = 0;
  logWindow_ = services_.createLogWindow();
  SetupLogWindow& log = *logWindow_;
  log.clear();
  log.showBars();
  log.setOverallMax(recordCount(tables().mtSetupInfo));
  log.resetOverall();
  log.showWithoutWaiting();
  log.refresh();
  if (!undoneLines_.empty()) {
    for (const std::string& line : undoneLines_)
      log.append(line);
    progress_.installErrors += undoneProblems_;
  }
  if (!createdFolder_.empty()) {
    log.append("");
    log.append("Создан каталог " + shownPath(createdFolder_));
  }
  announceCopyList();
  forEachRecord(tables().mtSetupInfo, [&] { copyRecord(); });
  // The journal gets the copies' digests, so an installation ended from here on keeps
  // every file that was changed since.
  fs_.completeDigests();
  createMenuGroups();
  writeIniFiles();
  const std::string logFile = expand("{INSTALLDIR}\\LogSetupView.txt");
  setAside(logFile, true);
  log.append("");
  log.append("Количество ошибок: " + std::to_string(progress_.installErrors));
  log.hideBars();
  log.hideWindow();
  saveTextFile(fs_, logFile, log.lines());
  log.showContinuePanel();
  log.showModal();
}

void SetupEngine::createMenuGroups() {
  db::DataSet& folders = tables().mtFoldersMenu;
  forEachRecord(folders, [&] {
    std::string name = fieldText(folders, "FolderName");
    try {
      std::string real = expandProgramMenuTag(name);
      folders.edit();
      folders.field("RealFolderName").setText(real);
      folders.post();
      createFolder(fs_, real);
      fs_.markMenuFolder(real);
      logWindow_->append("Создана группа меню: " + name);
    } catch (const std::exception& e) {
      logWindow_->append("");
      logFailure(e, "Не могу создать группу меню: " + name);
    }
  });
  forEachRecord(tables().mtShutCut, [&] { createShortcut(); });
}

void SetupEngine::createShortcut() {
  db::DataSet& shortcuts = tables().mtShutCut;
  std::string runFile = fieldText(shortcuts, "ShutCutRunFile");
  try {
    std::string target = expand(runFile);
    std::string link = expandShortcutPath(fieldText(shortcuts, "ShutCutName"));
    createShellFolderFor(link);
    setAside(link, true);
    install::createShortcut(fs_, target, link, "", "", winpath::folderPart(target));
    fs_.markShortcut(link);
    if (isMenuEntryFolder(winpath::folderPart(link))) createDesktopEntry(target, link);
    logWindow_->append("Создан пункт меню: " + runFile);
  } catch (const std::exception& e) {
    logWindow_->append("");
    logFailure(e, "Не могу создать пункт меню: " + runFile);
  }
}

void SetupEngine::writeIniFiles() {
  db::DataSet& ini = tables().mtGen_IniFiles;
  forEachRecord(ini, [&] {
    logWindow_->append("");
    std::string templ = payloadFolder() + fieldText(ini, "LocationScript");
    std::string content;
    try {
      std::string why;
      std::optional<std::string> bytes = fs_.readFile(templ, &why);
      if (!bytes) throw Error(ErrorKind::File, "Cannot open file " + shownPath(templ) + ". " + why);
      content = text::join(text::splitLines(text::fromCp1251(*bytes)), "\r\n");
    } catch (const std::exception& e) {
      logWindow_->append("");
      logFailure(e, "Не загрузил файл " + shownPath(templ) + " для генерации ini-файла");
      return;
    }
    std::string out = expand(fieldText(ini, "IniFileName"));
    try {
      std::string expanded = expandGridDirectoryTags(" ", content, content);
      std::vector<std::string> lines = text::splitLines(expanded);
      setAside(out, true);
      saveTextFile(fs_, out, lines);
      logWindow_->append("Сознан Ini-файл: " + shownPath(out));
    } catch (const std::exception& e) {
      logWindow_->append("");
      logFailure(e, "Не могу сохранить ini-файл " + shownPath(out));
    }
  });
}

std::string SetupEngine::installedListPath() {
  return expand("{INSTALLDIR}\\" + nameWithoutExtension(progress_.scriptPath) + ".iu");
}

void SetupEngine::writeInstalledList() {
  std::vector<std::string> lines{"[Files]"};
  db::DataSet& installed = tables().mtUninstall;
  forEachRecord(installed,
                [&] { lines.push_back("FilesName=" + fieldText(installed, "FileName")); });
  setAside(installedListPath(), false);
  saveTextFile(fs_, installedListPath(), lines);
  writeManifest();
}

bool SetupEngine::isMenuEntryFolder(const std::string& folder) {
  auto normal = [this](const std::string& p) {
    return fs_.native(winpath::withoutTrailingSeparator(p)).lexically_normal();
  };
  std::filesystem::path f = normal(folder);
  if (!folders_.desktop.empty() && f == normal(folders_.desktop)) return true;
  if (folders_.programs.empty()) return false;
  std::filesystem::path menu = normal(folders_.programs);
  auto [m, inside] = std::mismatch(menu.begin(), menu.end(), f.begin(), f.end());
  return m == menu.end() || (std::next(m) == menu.end() && m->empty());
}

void SetupEngine::createDesktopEntry(const std::string& target, const std::string& link) {
  platform::DesktopEntry entry{nameWithoutExtension(link), fs_.native(target),
                               fs_.native(winpath::folderPart(target))};
  std::string path = winpath::changeExtension(link, ".desktop"), why;
  setAside(path, true);
  if (!fs_.replaceFile(path, platform::desktopEntryText(entry), &why, /*executable=*/true))
    throw Error(ErrorKind::File, "Cannot create file " + shownPath(path) + ". " + why);
  fs_.markShortcut(path);
}

}  // namespace klonar::setup
