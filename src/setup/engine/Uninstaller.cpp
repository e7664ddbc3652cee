#include "setup/engine/Uninstaller.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Log.h"
#include "platform/FileDigest.h"
#include "platform/FileSystem.h"
#include "setup/engine/InstallJournal.h"

namespace klonar::setup {
namespace {

using Kind = InstallManifest::Kind;

constexpr const char* kJournalSuffix = ".iu.journal";

std::vector<std::string> namesEndingIn(const platform::FileSystem& fs, const std::string& folder,
                                       const char* suffix) {
  std::vector<std::string> paths;
  for (const platform::DirEntry& e : fs.list(folder))
    if (!e.isDirectory && e.name.size() > std::string_view(suffix).size() &&
        text::endsWith(e.name, suffix))
      paths.push_back(winpath::directoryForm(folder) + e.name);
  return paths;
}

}  // namespace

std::vector<std::string> Uninstaller::manifestsIn(const platform::FileSystem& fs,
                                                  const std::string& folder) {
  return namesEndingIn(fs, folder, ".iu.manifest");
}

std::vector<std::string> Uninstaller::journalsIn(const platform::FileSystem& fs,
                                                 const std::string& folder) {
  return namesEndingIn(fs, folder, kJournalSuffix);
}

std::vector<std::string> Uninstaller::installedListsIn(const platform::FileSystem& fs,
                                                       const std::string& folder) {
  return namesEndingIn(fs, folder, ".iu");
}

bool Uninstaller::isJournal(const std::string& path) {
  return text::endsWith(path, kJournalSuffix);
}

std::optional<std::string> Uninstaller::stagedFor(const platform::FileSystem& fs,
                                                  const std::string& folder) {
  std::optional<std::string> p = fs.onMappedDrive(folder);
  for (std::string f = p.value_or(""); f.size() > 3;
       f = f.substr(0, std::max<size_t>(f.rfind('\\'), 3))) {
    std::string staged = platform::partialFileName(f);
    if (fs.isDirectory(staged)) return staged;
    if (fs.exists(f)) break;
  }
  return std::nullopt;
}

bool Uninstaller::removeStaged(platform::FileSystem& fs, const std::string& staged) {
  // Deepest first: the journals, then the folders.
  std::vector<std::string> folders{staged}, files;
  for (size_t i = 0; i < folders.size(); ++i)
    for (const platform::DirEntry& e : fs.list(folders[i])) {
      std::string path = winpath::directoryForm(folders[i]) + e.name;
      if (e.isDirectory)
        folders.push_back(path);
      else if (text::endsWith(e.name, kJournalSuffix))
        files.push_back(path);
      else
        return false;
    }
  bool ok = true;
  for (const std::string& f : files)
    ok = fs.removeFile(f) && ok;
  for (auto f = folders.rbegin(); f != folders.rend(); ++f)
    ok = fs.removeDirectory(*f) && ok;
  return ok;
}

void Uninstaller::failure(const std::string& why, const std::string& text) {
  ++problems_;
  log_.append(errorText(ErrorKind::File, why.empty() ? "Unknown error" : why) + "\r" + text);
}

bool Uninstaller::onDrive(std::string& path) {
  std::optional<std::string> p =
      winpath::hasDrive(path) ? fs_.onMappedDrive(path) : std::optional<std::string>();
  if (p) {
    path = *p;
    return true;
  }
  ++problems_;
  log_.append("Путь вне дисков установки не тронут: " + path);
  return false;
}

int Uninstaller::run(const std::string& path) {
  undo(path);
  log_.append("");
  log_.append("Количество ошибок: " + std::to_string(problems_));
  return problems_;
}

int Uninstaller::undo(const std::string& path) {
  problems_ = 0;
  replacedUnrecorded_.clear();
  const bool journal = isJournal(path);
  log_.append(
      (journal ? "Отмена прерванной установки по журналу " : "Удаление установки по манифесту ") +
      path);
  std::string why;
  std::optional<std::string> bytes = fs_.readFile(path, &why);
  if (!bytes) {
    failure(why, "Не могу прочитать манифест " + path);
    return problems_;
  }
  std::vector<InstallManifest::Refused> refused;
  InstallManifest m = InstallManifest::parse(
      journal ? InstallJournal::linesOf(*bytes) : text::splitLines(text::fromCp1251(*bytes)),
      refused);
  for (const InstallManifest::Refused& r : refused) {
    ++problems_;
    log_.append("Строка " + std::to_string(r.line) + " манифеста не разобрана: " + r.text);
  }
  std::erase_if(m.items, [&](InstallManifest::Item& i) {
    return !onDrive(i.path) || (i.kind == Kind::Backup && !onDrive(i.backup));
  });
  m.reindex();
  for (const InstallManifest::Item& i : m.items)
    if (i.kind == Kind::Replacing) replacedUnrecorded_.insert(i.path);
  std::string self = fs_.onMappedDrive(path).value_or(path);
  removeFiles(m);
  restoreBackups(m, self);
  if (fs_.removeFile(path, &why))
    log_.append("Удалён файл " + path);
  else
    failure(why, "Не могу удалить файл " + path);
  for (const InstallManifest::Item& i : m.items)
    if (i.kind == Kind::Backup && i.path == self) restore(i);
  removeFolders(m);
  return problems_;
}

void Uninstaller::removePartial(const std::string& path) {
  std::string partial = platform::partialFileName(path);
  if (fs_.isFile(partial)) fs_.removeFile(partial);
}

void Uninstaller::removeFiles(const InstallManifest& m) {
  for (auto it = m.items.rbegin(); it != m.items.rend(); ++it) {
    const InstallManifest::Item& i = *it;
    if (i.kind == Kind::Backup) removePartial(i.backup);
    if (i.kind == Kind::Writing || i.kind == Kind::Replacing) {
      removePartial(i.path);
      // Nothing was there before: what is there now is this installation's.
      std::string why;
      if (i.kind == Kind::Writing && fs_.isFile(i.path)) {
        if (fs_.removeFile(i.path, &why))
          log_.append("Удалён файл " + i.path);
        else
          failure(why, "Не могу удалить файл " + i.path);
      }
      continue;
    }
    if (i.kind != Kind::File && i.kind != Kind::Shortcut) continue;
    removePartial(i.path);
    std::optional<platform::FileDigest> now = platform::digestOf(fs_, i.path);
    if (!now) {
      log_.append("Файла " + i.path + " уже нет");
      continue;
    }
    // Written by this installation a second time when it was ended: it is its own either way.
    bool rewritten = replacedUnrecorded_.count(i.path) > 0;
    if (!rewritten && (now->size != i.size || now->sha256 != i.sha256)) {
      ++problems_;
      log_.append("Файл " + i.path + " изменён после установки и оставлен");
      continue;
    }
    std::string why;
    if (fs_.removeFile(i.path, &why))
      log_.append((i.kind == Kind::Shortcut ? "Удалён пункт меню: " : "Удалён файл ") + i.path);
    else
      failure(why, "Не могу удалить файл " + i.path);
  }
}

void Uninstaller::restoreBackups(const InstallManifest& m, const std::string& skipTarget) {
  for (auto it = m.items.rbegin(); it != m.items.rend(); ++it)
    if (it->kind == Kind::Backup && it->path != skipTarget) restore(*it);
}

void Uninstaller::restore(const InstallManifest::Item& backup) {
  const std::string folder = winpath::folderPart(backup.backup);
  std::string why;
  if (!fs_.isFile(backup.backup)) {
    // Still in its place: the installation was ended before it moved it.
    if (fs_.exists(backup.path)) return;
    ++problems_;
    log_.append("Старой версии файла " + backup.path + " нет в " + folder);
    return;
  }
  if (fs_.exists(backup.path)) {
    // The new file an ended installation put in its place, before its journal said so.
    if (!replacedUnrecorded_.count(backup.path)) {
      log_.append("Старая версия файла " + backup.path + " оставлена в " + folder);
      return;
    }
    if (!fs_.removeFile(backup.path, &why))
      return failure(why, "Не могу удалить файл " + backup.path);
    log_.append("Удалён файл " + backup.path);
  }
  if (fs_.createDirectories(winpath::folderDir(backup.path), &why) &&
      fs_.move(backup.backup, backup.path, &why))
    log_.append("Старая версия файла " + backup.path + " восстановлена из " + folder);
  else
    failure(why, "Старую версию файла " + backup.path + " не могу восстановить");
}

void Uninstaller::removeFolders(const InstallManifest& m) {
  for (auto it = m.items.rbegin(); it != m.items.rend(); ++it) {
    const InstallManifest::Item& i = *it;
    if (i.kind != Kind::Folder && i.kind != Kind::MenuFolder) continue;
    if (!fs_.isDirectory(i.path)) continue;
    if (!fs_.list(i.path).empty()) {
      ++problems_;
      log_.append("Каталог " + i.path + " не пуст и оставлен");
      continue;
    }
    std::string why;
    if (fs_.removeDirectory(i.path, &why))
      log_.append((i.kind == Kind::MenuFolder ? "Удалена группа меню: " : "Удалён каталог ") +
                  i.path);
    else
      failure(why, "Не могу удалить каталог " + i.path);
  }
}

}  // namespace klonar::setup
