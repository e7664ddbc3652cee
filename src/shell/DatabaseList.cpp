#include "shell/DatabaseList.h"

#include "base/Text.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"

namespace klonar::shell {

void DatabaseListEntry::copyTo(TDBInfo& info) const {
  info.PathDB = column[1];
  info.RootPath = column[3];
  info.InterBaseFolder = column[4];
  info.IniDataBase = column[5];
  info.FoneMusic = column[6];
  info.HelpDir = column[7];
  info.MainHelpFile = column[8];
  info.SkinFolder = column[9];
  info.MetaDataFileName = column[10];
  info.IBServerName = column[11];
  info.MetaDataSys = column[12];
}

bool DatabaseListEntry::isBlankEntry() const {
  return text::isBlank(column[0]) && text::isBlank(column[1]);
}

std::string DatabaseListEntry::line() const {
  std::vector<std::string> parts;
  for (int i = 0; i < kColumns; ++i)
    parts.push_back(i == 2 ? (isDefault() ? "Да" : "Нет") : text::trim(column[i]));
  return text::join(parts, "|");
}

std::string DatabaseList::format(const std::vector<DatabaseListEntry>& entries) {
  std::string out;
  for (const DatabaseListEntry& e : entries)
    if (!e.isBlankEntry()) out += e.line() + "\r\n";
  return text::toCp1251(out);
}

bool DatabaseList::write(platform::FileSystem& fs, std::string_view path,
                         const std::vector<DatabaseListEntry>& entries, std::string* why) {
  return fs.writeFile(path, format(entries), why);
}

std::string DatabaseList::defaultPath() {
  return platform::DataFolder::of().file("klonar.ini");
}

std::vector<DatabaseListEntry> DatabaseList::parse(std::string_view cp1251) {
  std::vector<DatabaseListEntry> entries;
  for (const std::string& line : text::splitLines(text::fromCp1251(cp1251))) {
    if (text::isBlank(line)) continue;
    DatabaseListEntry e;
    std::vector<std::string> parts = text::split(line, '|');
    for (size_t i = 0; i < parts.size() && i < DatabaseListEntry::kColumns; ++i)
      e.column[i] = text::trim(parts[i]);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::optional<std::vector<DatabaseListEntry>> DatabaseList::read(const platform::FileSystem& fs,
                                                                 std::string_view path) {
  if (!fs.isFile(path)) return std::nullopt;
  auto bytes = fs.readFile(path);
  if (!bytes) return std::nullopt;
  return parse(*bytes);
}

bool DatabaseList::loadDefault(const platform::FileSystem& fs, std::string_view path,
                               TDBInfo& info) {
  auto entries = read(fs, path);
  if (!entries) return false;
  for (const DatabaseListEntry& e : *entries)
    if (e.isDefault()) e.copyTo(info);
  return true;
}

}  // namespace klonar::shell
