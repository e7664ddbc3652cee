#include "install_common/CopyDirectory.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/WinPath.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "install_common/FileCopy.h"
#include "platform/FileSystem.h"
#include "platform/SystemPath.h"

namespace klonar::install {
namespace {

struct Entry {
  std::string name;
  bool isFolder;
};

// The entries of a folder in name order; Error when the folder cannot be entered.
std::vector<Entry> enterFolder(platform::FileSystem& fs, std::string_view folder) {
  namespace stdfs = std::filesystem;
  std::error_code ec;
  stdfs::path native = fs.native(folder);
  std::vector<Entry> entries;
  stdfs::directory_iterator it(native, ec);
  if (ec || !stdfs::is_directory(native))
    throw Error(ErrorKind::File, "Cannot open folder " + platform::shownPath(folder));
  for (stdfs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    entries.push_back(Entry{it->path().filename().string(), it->is_directory(typeError)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

// Tells the file system every folder and file the copy of source into target will make
// (FileSystem::announce), so that a record of them costs one step rather than one per file.
void announceTree(platform::FileSystem& fs, std::string_view source, const std::string& target) {
  std::vector<std::string> folders, files;
  std::vector<std::pair<std::string, std::string>> pending{{std::string(source), target}};
  while (!pending.empty()) {
    auto [from, to] = std::move(pending.back());
    pending.pop_back();
    folders.push_back(to);
    std::vector<Entry> entries;
    try {
      entries = enterFolder(fs, from);
    } catch (const Error&) {
      continue;  // the copy itself reports it
    }
    for (const Entry& e : entries)
      if (e.isFolder)
        pending.emplace_back(winpath::directoryForm(winpath::directoryForm(from) + e.name),
                             winpath::directoryForm(to + e.name));
      else
        files.push_back(to + e.name);
  }
  fs.announce(folders, files);
}

}  // namespace

void copyDirectory(platform::FileSystem& fs, std::string_view source, std::string_view destRoot,
                   std::string_view subPath, framework::Log& lines, framework::Log* bar,
                   framework::Events& events, Placement placement, platform::DigestPool* digests,
                   const BeforeReplace& beforeReplace) {
  lines.append("Копирование каталога: " + platform::shownPath(source));
  std::vector<Entry> entries = enterFolder(fs, source);

  const std::string from = winpath::directoryForm(source);
  const std::string target =
      winpath::directoryForm(winpath::directoryForm(destRoot) + std::string(subPath));
  if (subPath.empty()) announceTree(fs, source, target);
  // The folder's own entry comes first in the enumeration, so the destination is made
  // even for an empty folder.
  if (fs.createDirectories(target))
    lines.append("Создан каталог: " + platform::shownPath(target));
  else
    lines.append("Ошибка! Не создан каталог: " + platform::shownPath(target));

  std::vector<std::string> folders;
  for (const Entry& e : entries) {
    if (e.isFolder) {
      folders.push_back(e.name);
    } else {
      std::string file = from + e.name;
      try {
        copyFileWithProgress(fs, file, target + e.name, bar, beforeReplace, placement, digests);
        lines.append("Скопирован файл: " + platform::shownPath(file));
      } catch (const Error&) {
        lines.append("Ошибка! Не скопирован файл: " + platform::shownPath(file));
      }
    }
    events.processEvents();
  }
  for (const std::string& f : folders)
    copyDirectory(fs, winpath::directoryForm(from + f), destRoot,
                  winpath::directoryForm(winpath::directoryForm(subPath) + f), lines, bar, events,
                  placement, digests, beforeReplace);
}

}  // namespace klonar::install
