#include "setup/engine/RecordingFileSystem.h"

#include <algorithm>
#include <set>

#include "base/WinPath.h"
#include "platform/FileDigest.h"

namespace klonar::setup {
namespace {

using Kind = InstallManifest::Kind;

std::vector<std::string> folderLines(const std::vector<std::string>& folders) {
  std::vector<std::string> lines;
  for (const std::string& f : folders)
    lines.push_back("Folder=" + f);
  return lines;
}

}  // namespace

bool RecordingFileSystem::note(const std::vector<std::string>& lines, bool sync, std::string* why) {
  if (!journal_ || !journal_->isOpen()) return true;
  std::string reason;
  if (journal_->write(lines, sync, &reason)) return true;
  if (why) *why = "Cannot write the installation's journal. " + reason;
  return false;
}

std::vector<std::string> RecordingFileSystem::missingFolders(std::string_view path) const {
  std::vector<std::string> missing;
  if (std::optional<std::string> folder = onMappedDrive(path)) {
    // A drive's root ("C:\") belongs to the machine, never to an installation.
    for (std::string p = *folder; p.size() > 3 && !isDirectory(p);
         p = p.substr(0, std::max<size_t>(p.rfind('\\'), 3)))
      missing.push_back(p);
  }
  std::reverse(missing.begin(), missing.end());
  return missing;
}

bool RecordingFileSystem::createDirectories(std::string_view path, std::string* why) {
  std::vector<std::string> missing = missingFolders(path), unannounced;
  for (const std::string& f : missing)
    if (!announcedFolders_.erase(f)) unannounced.push_back(f);
  if (!unannounced.empty() && !note(folderLines(unannounced), true, why)) return false;
  if (!inner_.createDirectories(path, why)) return false;
  for (const std::string& f : missing)
    manifest_.addFolder(f);
  return true;
}

bool RecordingFileSystem::createDirectory(std::string_view path, std::string* why) {
  std::optional<std::string> folder = onMappedDrive(path);
  bool fresh = folder && folder->size() > 3 && !isDirectory(path);
  if (fresh && !announcedFolders_.erase(*folder) && !note({"Folder=" + *folder}, true, why))
    return false;
  if (!inner_.createDirectory(path, why)) return false;
  if (fresh) manifest_.addFolder(*folder);
  return true;
}

bool RecordingFileSystem::move(std::string_view from, std::string_view to, std::string* why) {
  std::optional<std::string> a = onMappedDrive(from), b = onMappedDrive(to);
  if (a && b && !announcedMoves_.erase({*a, *b}) &&
      !note({"Backup=" + *a, "BackupTo=" + *b}, true, why))
    return false;
  if (!inner_.move(from, to, why)) return false;
  if (!a || !b) return true;
  if (manifest_.fileAt(*a))
    if (auto copied = pending_.extract(*a)) pending_[*b] = copied.mapped();
  manifest_.applyMove(*a, *b);
  return true;
}

bool RecordingFileSystem::beginWrite(std::string_view path, std::string* why) {
  if (std::optional<std::string> file = onMappedDrive(path))
    if (!announcedFiles_.erase(*file) &&
        !note({(isFile(path) ? "Replacing=" : "Writing=") + *file}, true, why))
      return false;
  return inner_.beginWrite(path, why);
}

bool RecordingFileSystem::announce(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& files, std::string* why) {
  if (!journal_ || !journal_->isOpen()) return true;
  std::vector<std::string> lines;
  for (const std::string& folder : folders)
    for (const std::string& f : missingFolders(folder))
      if (announcedFolders_.insert(f).second) lines.push_back("Folder=" + f);
  std::vector<std::string> moves;
  for (const std::string& path : files) {
    std::optional<std::string> file = onMappedDrive(path);
    if (!file || !announcedFiles_.insert(*file).second) continue;
    bool there = isFile(*file);
    lines.push_back((there ? "Replacing=" : "Writing=") + *file);
    std::optional<std::string> backup =
        there && backupPlan_ ? backupPlan_(*file) : std::optional<std::string>();
    std::optional<std::string> to = backup ? onMappedDrive(*backup) : std::nullopt;
    if (!to || !announcedMoves_.insert({*file, *to}).second) continue;
    for (const std::string& f : missingFolders(winpath::folderDir(*to)))
      if (announcedFolders_.insert(f).second) lines.push_back("Folder=" + f);
    moves.push_back("Backup=" + *file);
    moves.push_back("BackupTo=" + *to);
  }
  lines.insert(lines.end(), moves.begin(), moves.end());
  return lines.empty() || note(lines, true, why);
}

bool RecordingFileSystem::replace(std::string_view from, std::string_view to, std::string* why) {
  if (!inner_.replace(from, to, why)) return false;
  std::optional<platform::DigestPool::Ticket> copied = digests_.take(native(to));
  if (!copied) {
    recordFile(to);
  } else if (std::optional<std::string> file = onMappedDrive(to)) {
    manifest_.addFile(*file, 0, "");
    pending_[*file] = *copied;
  }
  return true;
}

bool RecordingFileSystem::writeFile(std::string_view path, std::string_view bytes,
                                    std::string* why) {
  if (!beginWrite(path, why)) return false;
  if (!inner_.writeFile(path, bytes, why)) return false;
  recordFile(path);
  return true;
}

void RecordingFileSystem::recordFile(std::string_view path) {
  std::optional<std::string> file = onMappedDrive(path);
  if (!file) return;
  pending_.erase(*file);
  if (std::optional<platform::FileDigest> d = platform::digestOf(*this, *file)) {
    manifest_.addFile(*file, d->size, d->sha256);
    note(InstallManifest::linesOf(*manifest_.fileAt(*file)), false, nullptr);
  }
}

void RecordingFileSystem::markMenuFolder(const std::string& path) {
  std::optional<std::string> folder = onMappedDrive(path);
  if (folder && manifest_.markMenuFolder(*folder)) note({"MenuFolder=" + *folder}, false, nullptr);
}

void RecordingFileSystem::markShortcut(const std::string& path) {
  std::optional<std::string> file = onMappedDrive(path);
  if (!file) return;
  manifest_.markShortcut(*file);
  if (InstallManifest::Item* item = manifest_.fileAt(*file); item && !item->sha256.empty())
    note(InstallManifest::linesOf(*item), false, nullptr);
}

bool RecordingFileSystem::wroteFile(std::string_view path) {
  std::optional<std::string> file = onMappedDrive(path);
  return file && manifest_.fileAt(*file) != nullptr;
}

void RecordingFileSystem::completeDigests() {
  if (pending_.empty()) return;
  // One pass over the items (a path has one file item), not a search per copied file.
  std::set<std::string> unreadable;
  std::vector<std::string> lines;
  for (InstallManifest::Item& item : manifest_.items) {
    if (item.kind != Kind::File && item.kind != Kind::Shortcut) continue;
    auto it = pending_.find(item.path);
    if (it == pending_.end()) continue;
    // A copy whose bytes could not be read back is read now.
    std::optional<platform::FileDigest> d = digests_.digest(it->second);
    if (!d) d = platform::digestOf(*this, item.path);
    pending_.erase(it);
    if (!d) {
      unreadable.insert(item.path);
      continue;
    }
    item.size = d->size;
    item.sha256 = d->sha256;
    for (std::string& line : InstallManifest::linesOf(item))
      lines.push_back(std::move(line));
  }
  std::erase_if(manifest_.items, [&](const InstallManifest::Item& i) {
    return (i.kind == Kind::File || i.kind == Kind::Shortcut) && unreadable.count(i.path) > 0;
  });
  manifest_.reindex();
  pending_.clear();
  note(lines, true, nullptr);
}

}  // namespace klonar::setup
