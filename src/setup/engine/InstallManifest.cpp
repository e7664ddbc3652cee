#include "setup/engine/InstallManifest.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"

namespace klonar::setup {
namespace {

const char* keyOf(InstallManifest::Kind kind) {
  switch (kind) {
    case InstallManifest::Kind::Folder:
      return "Folder";
    case InstallManifest::Kind::MenuFolder:
      return "MenuFolder";
    case InstallManifest::Kind::File:
      return "File";
    case InstallManifest::Kind::Shortcut:
      return "Shortcut";
    case InstallManifest::Kind::Backup:
      return "Backup";
  }
  return "";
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

void InstallManifest::addFolder(const std::string& path) {
  items.push_back(Item{Kind::Folder, path});
}

void InstallManifest::addFile(const std::string& path, std::int64_t size,
                              const std::string& sha256) {
  std::erase_if(items, [&](const Item& i) {
    return (i.kind == Kind::File || i.kind == Kind::Shortcut) && i.path == path;
  });
  items.push_back(Item{Kind::File, path, size, sha256});
}

void InstallManifest::addBackup(const std::string& path, const std::string& movedTo) {
  items.push_back(Item{Kind::Backup, path, 0, "", movedTo});
}

InstallManifest::Item* InstallManifest::fileAt(const std::string& path) {
  for (Item& i : items)
    if ((i.kind == Kind::File || i.kind == Kind::Shortcut) && i.path == path) return &i;
  return nullptr;
}

void InstallManifest::markMenuFolder(const std::string& path) {
  for (Item& i : items)
    if (i.kind == Kind::Folder && i.path == path) i.kind = Kind::MenuFolder;
}

void InstallManifest::markShortcut(const std::string& path) {
  if (Item* i = fileAt(path)) i->kind = Kind::Shortcut;
}

std::vector<std::string> InstallManifest::lines() const {
  std::vector<std::string> out{
      "; Что записала программа установки; setup --uninstall удаляет это по списку."};
  for (const Item& i : items) {
    std::string key = keyOf(i.kind);
    if (i.kind == Kind::File || i.kind == Kind::Shortcut)
      out.push_back(key + "=" + std::to_string(i.size) + " " + i.sha256 + " " + i.path);
    else
      out.push_back(key + "=" + i.path);
    if (i.kind == Kind::Backup) out.push_back("BackupTo=" + i.backup);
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
    if (key == "Folder" || key == "MenuFolder") {
      item.kind = key == "Folder" ? Kind::Folder : Kind::MenuFolder;
      item.path = value;
    } else if (key == "File" || key == "Shortcut") {
      item.kind = key == "File" ? Kind::File : Kind::Shortcut;
      ok = ok && parseFileValue(value, item);
    } else if (key == "Backup" && n + 1 < lines.size() &&
               text::startsWith(lines[n + 1], "BackupTo=") && lines[n + 1].size() > 9) {
      item.kind = Kind::Backup;
      item.path = value;
      item.backup = lines[++n].substr(9);
    } else {
      ok = false;
    }
    if (ok)
      m.items.push_back(std::move(item));
    else
      refused.push_back(Refused{static_cast<int>(n) + 1, line});
  }
  return m;
}

}  // namespace klonar::setup
