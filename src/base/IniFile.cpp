#include "base/IniFile.h"

#include <fstream>
#include <sstream>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar {

IniFile::IniFile(const std::filesystem::path& nativePath) : path_(nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  parse(ss.str());
}

void IniFile::parse(std::string_view cp1251) {
  sections_.clear();
  Section* current = nullptr;
  for (const std::string& rawLine : text::splitLines(text::fromCp1251(cp1251))) {
    std::string line = text::trim(rawLine);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &ensure(text::trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;
    Entry e;
    e.raw = line;
    size_t eq = line.find('=');
    if (eq != std::string::npos) {
      e.key = text::trim(line.substr(0, eq));
      e.value = text::trim(line.substr(eq + 1));
    }
    current->entries.push_back(std::move(e));
  }
}

std::string IniFile::serialize() const {
  std::string out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i) out += "\r\n";
    out += "[" + sections_[i].name + "]\r\n";
    for (const Entry& e : sections_[i].entries)
      out += (e.key.empty() ? e.raw : e.key + "=" + e.value) + "\r\n";
  }
  return text::toCp1251(out);
}

void IniFile::save() const {
  saveAs(path_);
}

void IniFile::saveAs(const std::filesystem::path& nativePath) const {
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  std::string data = serialize();
  if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + nativePath.string());
}

const IniFile::Section* IniFile::find(std::string_view name) const {
  for (const Section& s : sections_)
    if (text::sameText(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::find(std::string_view name) {
  return const_cast<Section*>(static_cast<const IniFile*>(this)->find(name));
}

IniFile::Section& IniFile::ensure(std::string_view name) {
  if (Section* s = find(name)) return *s;
  sections_.push_back(Section{std::string(name), {}});
  return sections_.back();
}

bool IniFile::hasSection(std::string_view section) const {
  return find(section) != nullptr;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
  if (const Section* s = find(section))
    for (const Entry& e : s->entries)
      if (!e.key.empty() && text::sameText(e.key, key)) return true;
  return false;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  if (const Section* s = find(section))
    for (const Entry& e : s->entries)
      if (!e.key.empty() && text::sameText(e.key, key)) return e.value;
  return std::string(def);
}

long long IniFile::readInt(std::string_view section, std::string_view key, long long def) const {
  return text::toIntDef(readString(section, key), def);
}

bool IniFile::readFlag(std::string_view section, std::string_view key, bool def) const {
  if (!hasKey(section, key)) return def;
  return text::trim(readString(section, key)) == "Y";
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = ensure(section);
  for (Entry& e : s.entries) {
    if (!e.key.empty() && text::sameText(e.key, key)) {
      e.value = text::trim(value);
      return;
    }
  }
  s.entries.push_back(Entry{std::string(key), text::trim(value), {}});
}

void IniFile::writeInt(std::string_view section, std::string_view key, long long value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeFlag(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "Y" : "N");
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = find(section))
    for (const Entry& e : s->entries)
      if (!e.key.empty()) names.push_back(e.key);
  return names;
}

std::vector<std::string> IniFile::sectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = find(section))
    for (const Entry& e : s->entries)
      lines.push_back(e.key.empty() ? e.raw : e.key + "=" + e.value);
  return lines;
}

void IniFile::eraseSection(std::string_view section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (text::sameText(it->name, section)) {
      sections_.erase(it);
      return;
    }
  }
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
  if (Section* s = find(section))
    std::erase_if(s->entries,
                  [&](const Entry& e) { return !e.key.empty() && text::sameText(e.key, key); });
}

}  // namespace klonar
