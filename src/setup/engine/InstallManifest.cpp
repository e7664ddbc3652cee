#include "setup/engine/InstallManifest.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"

namespace klonar::setup {
namespace {

using Kind = InstallManifest::Kind;

struct KindName {
  Kind kind;
  const char* key;
};
constexpr KindName kKinds[] = {{Kind::Folder, "Folder"},      {Kind::MenuFolder, "MenuFolder"},
                               {Kind::File, "File"},          {Kind::Shortcut, "Shortcut"},
                               {Kind::Backup, "Backup"},      {Kind::Writing, "Writing"},
                               {Kind::Replacing, "Replacing"}};

const char* keyOf(Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.key;
  return "";
}

bool isWritten(Kind kind) {
  return kind == Kind::File || kind == Kind::Shortcut;
}

bool isIntent(Kind kind) {
  return kind == Kind::Writing || kind == Kind::Replacing;
}

bool isHexDigest(std::string_view s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

// "<size> <sha256> <path>".
bool parseFileValue(std::string_view value, InstallManifest::Item& item) {
  size_t blank = value.find(' ');
  if (blank == std::string_view::npos || blank == 0 || blank > 18) return false;
  std::string_view size = value.substr(0, blank);
  if (!std::all_of(size.begin(), size.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  std::string_view rest = value.substr(blank + 1);
  if (rest.size() < 66 || !isHexDigest(rest.substr(0, 64)) || rest[64] != ' ') return false;
  item.size = std::stoll(std::string(size));
  item.sha256 = std::string(rest.substr(0, 64));
  item.path = std::string(rest.substr(65));
  return true;
}

}  // namespace

void InstallManifest::index(std::size_t i) {
  const Item& item = items[i];
  if (isWritten(item.kind))
    written_[item.path] = i;
  else if (isIntent(item.kind))
    intents_[item.path] = i;
  else if (item.kind == Kind::Backup)
    backups_[{item.path, item.backup}] = i;
}

void InstallManifest::reindex() {
  written_.clear();
  intents_.clear();
  backups_.clear();
  for (std::size_t i = 0; i < items.size(); ++i)
    index(i);
}

void InstallManifest::eraseAt(std::vector<std::size_t> positions) {
  std::sort(positions.rbegin(), positions.rend());
  for (std::size_t p : positions)
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(p));
  reindex();
}

void InstallManifest::addFolder(const std::string& path) {
  items.push_back(Item{Kind::Folder, path});
}

void InstallManifest::addFile(const std::string& path, std::int64_t size,
                              const std::string& sha256) {
  std::vector<std::size_t> earlier;
  for (auto* lookup : {&written_, &intents_})
    if (auto it = lookup->find(path); it != lookup->end()) earlier.push_back(it->second);
  if (!earlier.empty()) eraseAt(earlier);
  items.push_back(Item{Kind::File, path, size, sha256});
  index(items.size() - 1);
}

void InstallManifest::addIntent(Kind kind, const std::string& path) {
  if (auto it = intents_.find(path); it != intents_.end()) eraseAt({it->second});
  items.push_back(Item{kind, path});
  index(items.size() - 1);
}

void InstallManifest::applyMove(const std::string& from, const std::string& to) {
  if (auto own = written_.find(from); own != written_.end()) {
    std::size_t i = own->second;
    written_.erase(own);
    items[i].path = to;
    written_[to] = i;
    return;
  }
  if (auto back = backups_.find({to, from}); back != backups_.end()) {
    eraseAt({back->second});
    return;
  }
  items.push_back(Item{Kind::Backup, from, 0, "", to});
  index(items.size() - 1);
}

InstallManifest::Item* InstallManifest::fileAt(const std::string& path) {
  auto it = written_.find(path);
  return it == written_.end() ? nullptr : &items[it->second];
}

bool InstallManifest::markMenuFolder(const std::string& path) {
  bool found = false;
  for (Item& i : items)
    if ((i.kind == Kind::Folder || i.kind == Kind::MenuFolder) && i.path == path) {
      i.kind = Kind::MenuFolder;
      found = true;
    }
  return found;
}

void InstallManifest::markShortcut(const std::string& path) {
  if (Item* i = fileAt(path)) i->kind = Kind::Shortcut;
}

std::vector<std::string> InstallManifest::linesOf(const Item& i) {
  std::string key = keyOf(i.kind);
  if (isWritten(i.kind))
    return {key + "=" + std::to_string(i.size) + " " + i.sha256 + " " + i.path};
  if (i.kind == Kind::Backup) return {key + "=" + i.path, "BackupTo=" + i.backup};
  return {key + "=" + i.path};
}

std::vector<std::string> InstallManifest::lines() const {
  std::vector<std::string> out{
      "; Что записала программа установки; setup --uninstall удаляет это по списку."};
  for (const Item& i : items) {
    if (isIntent(i.kind)) continue;
    for (std::string& line : linesOf(i))
      out.push_back(std::move(line));
  }
  return out;
}

InstallManifest InstallManifest::parse(const std::vector<std::string>& lines,
                                       std::vector<Refused>& refused) {
  InstallManifest m;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (text::isBlank(line) || line[0] == ';') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? "" : line.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
    Item item;
    bool ok = !value.empty();
    if (!ok) {
    } else if (key == "Folder") {
      m.addFolder(value);
    } else if (key == "MenuFolder") {
      if (!m.markMenuFolder(value)) {
        m.addFolder(value);
        m.markMenuFolder(value);
      }
    } else if (key == "File" || key == "Shortcut") {
      ok = parseFileValue(value, item);
      if (ok) m.addFile(item.path, item.size, item.sha256);
      if (ok && key == "Shortcut") m.markShortcut(item.path);
    } else if (key == "Writing" || key == "Replacing") {
      m.addIntent(key == "Writing" ? Kind::Writing : Kind::Replacing, value);
    } else if (key == "Backup" && n + 1 < lines.size() &&
               text::startsWith(lines[n + 1], "BackupTo=") && lines[n + 1].size() > 9) {
      m.applyMove(value, lines[++n].substr(9));
    } else {
      ok = false;
    }
    if (!ok) refused.push_back(Refused{static_cast<int>(n) + 1, line});
  }
  return m;
}

}  // namespace klonar::setup
