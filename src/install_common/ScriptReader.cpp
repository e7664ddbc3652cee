#include "install_common/ScriptReader.h"

#include <climits>
#include <functional>

#include "base/Error.h"
#include "base/Text.h"
#include "install_common/InstallTags.h"
#include "platform/FileSystem.h"
#include "platform/SystemPath.h"

namespace klonar::install {
namespace {

using EntryHandler = std::function<void(const std::string& key, const std::string& value)>;

int toInteger(const std::string& value) {
  long long v = 0;
  if (!text::parseInt(value, v) || v < INT_MIN || v > INT_MAX)
    throw Error(ErrorKind::Convert, "'" + value + "' is not a valid integer value");
  return static_cast<int>(v);
}

std::string firstChar(const std::string& value) {
  return value.substr(0, value.empty() ? 0 : 1);
}

// The records of one section being read: the open record, if any, takes the field keys.
template <typename Record>
class RecordSection {
 public:
  RecordSection(ScriptSectionRecords<Record>& target, const char* header)
      : target_(target), header_(header) {
    target_.present = true;
    target_.records.clear();
  }
  Record& open() {
    target_.records.emplace_back();
    open_ = true;
    return target_.records.back();
  }
  Record& field(const std::string& key) {
    if (!open_) throw Error("Key " + key + " of " + header_ + " comes while no record is open");
    return target_.records.back();
  }
  Record& close(const std::string& key) {
    Record& r = field(key);
    open_ = false;
    return r;
  }
  void whole(Record r) { target_.records.push_back(std::move(r)); }

 private:
  ScriptSectionRecords<Record>& target_;
  const char* header_;
  bool open_ = false;
};

class Reader {
 public:
  explicit Reader(const std::vector<std::string>& lines) : lines_(lines) {}

  InstallScript run() {
    while (index_ < lines_.size()) {
      std::string line = text::trim(lines_[index_]);
      if (!readSection(line)) ++index_;
    }
    return std::move(script_);
  }

 private:
  // Runs the reader of the section the header names; false when it names none.
  bool readSection(const std::string& header) {
    if (header == ScriptSection::GeneralInformation) return general(), true;
    if (header == ScriptSection::Modules) return modules(), true;
    if (header == ScriptSection::Files) return files(), true;
    if (header == ScriptSection::Groups) return groups(), true;
    if (header == ScriptSection::Dialogs) return dialogs(), true;
    if (header == ScriptSection::MenuFolders) return foldersMenu(), true;
    if (header == ScriptSection::Shortcuts) return shortcuts(), true;
    if (header == ScriptSection::Directories) return directories(), true;
    if (header == ScriptSection::IniFiles) return iniFiles(), true;
    return false;
  }

  // Past the header, then every entry line up to the next line holding both brackets.
  void entries(const EntryHandler& handle) {
    ++index_;
    for (; index_ < lines_.size(); ++index_) {
      const std::string& line = lines_[index_];
      if (isSectionLine(line)) return;
      std::string key, value;
      if (splitKeyValue(line, key, value) != 0) handle(key, value);
    }
  }

  void general() {
    script_.generalPresent = true;
    ScriptGeneralInfo& g = script_.general;
    g = ScriptGeneralInfo{};
    std::pair<const char*, std::string*> keys[] = {
        {"AppName", &g.AppName},           {"AppVersion", &g.AppVersion},
        {"Subject", &g.Subject},           {"DefaultCatalogName", &g.DefaultCatalogName},
        {"AppCopyright", &g.AppCopyright}, {"PublisherURL", &g.PublisherURL},
        {"UpdatesURL", &g.UpdatesURL},     {"Contact", &g.Contact},
        {"SupportURL", &g.SupportURL},     {"SupportTelefon", &g.SupportTelefon},
        {"SupportICQ", &g.SupportICQ},     {"SupportEMail", &g.SupportEMail},
    };
    entries([&](const std::string& key, const std::string& value) {
      for (auto& [name, field] : keys)
        if (key == name) *field = value;
    });
  }

  void modules() {
    RecordSection<ScriptModule> s(script_.modules, ScriptSection::Modules);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "Source") s.whole(ScriptModule{value});
    });
  }

  void files() {
    RecordSection<ScriptFile> s(script_.files, ScriptSection::Files);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "Source") s.open().Source = value;
      if (key == "DestDir") s.field(key).DestDir = value;
      if (key == "GroupID") s.field(key).GroupID = toInteger(value);
      if (key == "TypeFile") s.close(key).TypeFile = firstChar(value);
    });
  }

  void groups() {
    RecordSection<ScriptGroup> s(script_.groups, ScriptSection::Groups);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "GroupID") {
        int id = toInteger(value);
        s.open().GroupID = id;
      }
      if (key == "GrouName") s.field(key).GrouName = value;
      if (key == "TypecalSetup") s.field(key).TypecalSetup = isYes(value);
      if (key == "MinimalSetup") s.close(key).MinimalSetup = isYes(value);
    });
  }

  void dialogs() {
    RecordSection<int> s(script_.dialogs, ScriptSection::Dialogs);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "DialogsID") s.whole(toInteger(value));
    });
  }

  void foldersMenu() {
    RecordSection<ScriptFolderMenu> s(script_.foldersMenu, ScriptSection::MenuFolders);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "FolderGroupID") {
        int id = toInteger(value);
        s.open().FolderGroupID = id;
      }
      if (key == "FolderValueName") s.field(key).FolderValueName = value;
      if (key == "FolderName") s.close(key).FolderName = value;
    });
  }

  void shortcuts() {
    RecordSection<ScriptShortcut> s(script_.shortcuts, ScriptSection::Shortcuts);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "ShutCutsGroupID") {
        int id = toInteger(value);
        s.open().ShutCutsGroupID = id;
      }
      if (key == "ShutCutName") s.field(key).ShutCutName = value;
      if (key == "ShutCutRunFile") s.close(key).ShutCutRunFile = value;
    });
  }

  void directories() {
    RecordSection<ScriptDirectory> s(script_.directories, ScriptSection::Directories);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "ValueName") s.open().ValueName = value;
      if (key == "LabelNameDir") s.field(key).LabelNameDir = value;
      if (key == "DirectoryName") s.field(key).DirectoryName = value;
      if (key == "Ext") s.field(key).Ext = value;
      if (key == "IsFile") s.close(key).IsFile = firstChar(value);
    });
  }

  void iniFiles() {
    RecordSection<ScriptIniFile> s(script_.iniFiles, ScriptSection::IniFiles);
    entries([&](const std::string& key, const std::string& value) {
      if (key == "GroupID") {
        int id = toInteger(value);
        s.open().GroupID = id;
      }
      if (key == "FileName") s.field(key).FileName = value;
      if (key == "ScriptFileName") s.close(key).ScriptFileName = value;
    });
  }

  const std::vector<std::string>& lines_;
  size_t index_ = 0;
  InstallScript script_;
};

}  // namespace

std::vector<std::string> ScriptReader::cleanLines(std::vector<std::string> lines) {
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (std::string& line : lines) {
    size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.erase(semicolon);
    if (!text::isBlank(line)) kept.push_back(std::move(line));
  }
  return kept;
}

InstallScript ScriptReader::read(const std::vector<std::string>& lines) {
  std::vector<std::string> cleaned = cleanLines(lines);
  return Reader(cleaned).run();
}

InstallScript ScriptReader::parse(std::string_view cp1251) {
  std::vector<std::string> lines = text::splitLines(cp1251);
  for (std::string& line : lines)
    line = text::fromCp1251(line);
  return read(lines);
}

InstallScript ScriptReader::load(const platform::FileSystem& fs, std::string_view path) {
  std::optional<std::string> bytes = fs.readFile(path);
  if (!bytes) throw Error(ErrorKind::File, "Cannot open file " + platform::shownPath(path));
  return parse(*bytes);
}

}  // namespace klonar::install
