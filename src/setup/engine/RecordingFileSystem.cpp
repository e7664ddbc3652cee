#include "setup/engine/RecordingFileSystem.h"

#include <algorithm>

#include "base/WinPath.h"
#include "platform/FileDigest.h"

namespace klonar::setup {

bool RecordingFileSystem::createDirectories(std::string_view path, std::string* why) {
  std::vector<std::string> missing;
  if (std::optional<std::string> folder = onMappedDrive(path)) {
    // A drive's root ("C:\") belongs to the machine, never to an installation.
    // The drive form has "\\" between its parts only; a part may hold ":" (a backup of a
    // file outside the installation folder keeps its whole path below the backup folder).
    for (std::string p = *folder; p.size() > 3 && !isDirectory(p);
         p = p.substr(0, std::max<size_t>(p.rfind('\\'), 3)))
      missing.push_back(p);
  }
  if (!inner_.createDirectories(path, why)) return false;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    manifest_.addFolder(*it);
  return true;
}

bool RecordingFileSystem::createDirectory(std::string_view path, std::string* why) {
  std::optional<std::string> folder = onMappedDrive(path);
  bool existed = isDirectory(path);
  if (!inner_.createDirectory(path, why)) return false;
  if (folder && !existed && folder->size() > 3) manifest_.addFolder(*folder);
  return true;
}

bool RecordingFileSystem::move(std::string_view from, std::string_view to, std::string* why) {
  if (!inner_.move(from, to, why)) return false;
  std::optional<std::string> a = onMappedDrive(from), b = onMappedDrive(to);
  if (!a || !b) return true;
  if (InstallManifest::Item* own = manifest_.fileAt(*a)) {
    own->path = *b;
    return true;
  }
  auto& items = manifest_.items;
  auto back = std::find_if(items.begin(), items.end(), [&](const InstallManifest::Item& i) {
    return i.kind == InstallManifest::Kind::Backup && i.path == *b && i.backup == *a;
  });
  if (back != items.end())
    items.erase(back);
  else
    manifest_.addBackup(*a, *b);
  return true;
}

bool RecordingFileSystem::replace(std::string_view from, std::string_view to, std::string* why) {
  if (!inner_.replace(from, to, why)) return false;
  recordFile(to);
  return true;
}

bool RecordingFileSystem::writeFile(std::string_view path, std::string_view bytes,
                                    std::string* why) {
  if (!inner_.writeFile(path, bytes, why)) return false;
  recordFile(path);
  return true;
}

void RecordingFileSystem::recordFile(std::string_view path) {
  std::optional<std::string> file = onMappedDrive(path);
  if (!file) return;
  if (std::optional<platform::FileDigest> d = platform::digestOf(*this, *file))
    manifest_.addFile(*file, d->size, d->sha256);
}

}  // namespace klonar::setup
