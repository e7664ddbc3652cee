#include "setup/engine/Uninstaller.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Log.h"
#include "platform/FileDigest.h"
#include "platform/FileSystem.h"

namespace klonar::setup {
namespace {

using Kind = InstallManifest::Kind;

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

std::vector<std::string> Uninstaller::installedListsIn(const platform::FileSystem& fs,
                                                       const std::string& folder) {
  return namesEndingIn(fs, folder, ".iu");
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

int Uninstaller::run(const std::string& manifestPath) {
  problems_ = 0;
  log_.append("Удаление установки по манифесту " + manifestPath);
  std::string why;
  std::optional<std::string> bytes = fs_.readFile(manifestPath, &why);
  if (!bytes) {
    failure(why, "Не могу прочитать манифест " + manifestPath);
  } else {
    std::vector<InstallManifest::Refused> refused;
    InstallManifest m = InstallManifest::parse(text::splitLines(text::fromCp1251(*bytes)), refused);
    for (const InstallManifest::Refused& r : refused) {
      ++problems_;
      log_.append("Строка " + std::to_string(r.line) + " манифеста не разобрана: " + r.text);
    }
    std::erase_if(m.items, [&](InstallManifest::Item& i) {
      return !onDrive(i.path) || (i.kind == Kind::Backup && !onDrive(i.backup));
    });
    std::string self = fs_.onMappedDrive(manifestPath).value_or(manifestPath);
    removeFiles(m);
    restoreBackups(m, self);
    if (fs_.removeFile(manifestPath, &why))
      log_.append("Удалён файл " + manifestPath);
    else
      failure(why, "Не могу удалить файл " + manifestPath);
    for (const InstallManifest::Item& i : m.items)
      if (i.kind == Kind::Backup && i.path == self) restore(i);
    removeFolders(m);
  }
  log_.append("");
  log_.append("Количество ошибок: " + std::to_string(problems_));
  return problems_;
}

void Uninstaller::removeFiles(const InstallManifest& m) {
  for (auto it = m.items.rbegin(); it != m.items.rend(); ++it) {
    const InstallManifest::Item& i = *it;
    if (i.kind != Kind::File && i.kind != Kind::Shortcut) continue;
    std::optional<platform::FileDigest> now = platform::digestOf(fs_, i.path);
    if (!now) {
      log_.append("Файла " + i.path + " уже нет");
      continue;
    }
    if (now->size != i.size || now->sha256 != i.sha256) {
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
  if (fs_.exists(backup.path)) {
    log_.append("Старая версия файла " + backup.path + " оставлена в " + folder);
    return;
  }
  if (!fs_.isFile(backup.backup)) {
    ++problems_;
    log_.append("Старой версии файла " + backup.path + " нет в " + folder);
    return;
  }
  std::string why;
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
