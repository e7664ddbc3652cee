#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install_common/InstallScript.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::install {

// Writes an installation script: an ordered list of lines built through the four line
// primitives, saved in one piece. The section writers add exactly the lines and blank
// lines of the format, in the order in which the builder calls them:
//   writeHeader, writeGeneralInformation, beginDirectories + addDirectory...,
//   beginModules + addModule..., beginFiles + addFile..., beginGroups + addGroup...,
//   beginDialogs + addDialog..., beginMenuFolders + addMenuFolder...,
//   beginShortcuts + addShortcut..., beginIniFiles + addIniFile....
// Values are written exactly as given: no quoting, escaping or trimming.
class ScriptWriter {
 public:
  // name + "=" + value.
  void addEntry(std::string_view name, std::string_view value);
  // "; " + text.
  void addComment(std::string_view text);
  // An empty line.
  void addBlank();
  // The text unchanged (section headers).
  void addLine(std::string_view text);

  // The comment "Этот скрипт сгенерирован программой Klonar" and a blank line.
  void writeHeader();
  // "[General Information]" directly followed by its twelve entries in their order.
  void writeGeneralInformation(const ScriptGeneralInfo& info);
  // A blank line and "[DirectoryInst]"; each record is followed by a blank line.
  void beginDirectories();
  void addDirectory(const ScriptDirectory& d);
  // A blank line and "[Moduls]"; one entry per module file, no blank lines.
  void beginModules();
  void addModule(std::string_view source);
  // A blank line and "[Files]"; records with no blank line between them.
  void beginFiles();
  void addFile(const ScriptFile& f);
  // A blank line and "[Groups]"; each record is followed by a blank line. The flags are
  // written as stored ("Y", "N" or whatever the column holds).
  void beginGroups();
  void addGroup(int groupId, std::string_view name, std::string_view typical,
                std::string_view minimal);
  // A blank line and "[Dialogs]"; one entry per page, no blank lines.
  void beginDialogs();
  void addDialog(int dialogId);
  // Two blank lines and "[FoldersMenu]"; each record is followed by a blank line.
  void beginMenuFolders();
  void addMenuFolder(const ScriptFolderMenu& f);
  // A blank line and "[ShutCutsMenu]"; each record is followed by a blank line.
  void beginShortcuts();
  void addShortcut(const ScriptShortcut& s);
  // "[IniFiles]" with no blank line before it; records with no blank line between them.
  void beginIniFiles();
  void addIniFile(const ScriptIniFile& i);

  const std::vector<std::string>& lines() const { return lines_; }
  // The file's bytes: every line in Windows-1251, each followed by CR LF.
  std::string text() const;
  // Writes text() to the path, replacing any earlier file. Throws Error (kind FileError,
  // "Cannot create file " + path) when it cannot be written.
  void save(platform::FileSystem& fs, std::string_view path) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace klonar::install
