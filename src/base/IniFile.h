#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace klonar {

// An ini file held in memory: sections of "key=value" lines. Section and key names match
// ignoring letter case; keys and values are trimmed when read. The file on disk is
// Windows-1251 text with CR LF line ends; in memory all text is UTF-8.
class IniFile {
 public:
  IniFile() = default;
  // Reads the file at the native path; a missing or unreadable file gives an empty ini.
  explicit IniFile(const std::filesystem::path& nativePath);

  // Parses Windows-1251 text.
  void parse(std::string_view cp1251);
  // Windows-1251 text of the whole file.
  std::string serialize() const;
  // Writes the file at the path given to the constructor (or the one given here).
  // Throws Error (kind FileError) when the file cannot be written.
  void save() const;
  void saveAs(const std::filesystem::path& nativePath) const;
  const std::filesystem::path& path() const { return path_; }

  bool hasSection(std::string_view section) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def = {}) const;
  long long readInt(std::string_view section, std::string_view key, long long def) const;
  // A flag written as "Y"/"N": true only when the trimmed value is "Y".
  bool readFlag(std::string_view section, std::string_view key, bool def) const;
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInt(std::string_view section, std::string_view key, long long value);
  void writeFlag(std::string_view section, std::string_view key, bool value);

  std::vector<std::string> sections() const;
  // Key names of a section in file order.
  std::vector<std::string> keys(std::string_view section) const;
  // Raw lines of a section (what stands between its header and the next one), blank lines
  // and comments excluded.
  std::vector<std::string> sectionLines(std::string_view section) const;
  void eraseSection(std::string_view section);
  void deleteKey(std::string_view section, std::string_view key);

 private:
  struct Entry {
    std::string key;  // empty for a line without "="
    std::string value;
    std::string raw;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* find(std::string_view name) const;
  Section* find(std::string_view name);
  Section& ensure(std::string_view name);

  std::filesystem::path path_;
  std::vector<Section> sections_;
};

}  // namespace klonar
