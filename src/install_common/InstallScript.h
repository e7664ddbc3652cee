#pragma once

#include <string>
#include <vector>

// The installation script as a reader sees it: the values of "[General Information]" and
// the records of the other eight sections, in file order. Texts are UTF-8.
namespace klonar::install {

// The nine section headers, as they stand in the file.
namespace ScriptSection {
inline constexpr const char* GeneralInformation = "[General Information]";
inline constexpr const char* Directories = "[DirectoryInst]";
inline constexpr const char* Modules = "[Moduls]";
inline constexpr const char* Files = "[Files]";
inline constexpr const char* Groups = "[Groups]";
inline constexpr const char* Dialogs = "[Dialogs]";
inline constexpr const char* MenuFolders = "[FoldersMenu]";
inline constexpr const char* Shortcuts = "[ShutCutsMenu]";
inline constexpr const char* IniFiles = "[IniFiles]";
}  // namespace ScriptSection

// The extension of a script: the setup program looks for "*.isr" beside itself.
inline constexpr const char* kScriptExtension = ".isr";

// "[General Information]": one field per key of the same name.
struct ScriptGeneralInfo {
  std::string AppName, AppVersion, Subject, DefaultCatalogName, AppCopyright, PublisherURL,
      UpdatesURL, Contact, SupportURL, SupportTelefon, SupportICQ, SupportEMail;
};

// A "[DirectoryInst]" record: a directory variable.
struct ScriptDirectory {
  std::string ValueName, LabelNameDir, DirectoryName, Ext;
  // The first character of the value as written ("Y" names a file); empty when absent.
  std::string IsFile;
};

// A "[Moduls]" entry: a module file relative to the payload folder.
struct ScriptModule {
  std::string Source;
};

// A "[Files]" record.
struct ScriptFile {
  std::string Source, DestDir;
  int GroupID = 0;
  // The first character of TypeFile: "N" a folder copied whole; anything else, empty
  // included, is a single file for the installing step.
  std::string TypeFile;
};

// A "[Groups]" record.
struct ScriptGroup {
  int GroupID = 0;
  std::string GrouName;
  bool TypecalSetup = false;
  bool MinimalSetup = false;
};

// A "[FoldersMenu]" record.
struct ScriptFolderMenu {
  int FolderGroupID = 0;
  std::string FolderValueName, FolderName;
};

// A "[ShutCutsMenu]" record.
struct ScriptShortcut {
  int ShutCutsGroupID = 0;
  std::string ShutCutName, ShutCutRunFile;
};

// An "[IniFiles]" record.
struct ScriptIniFile {
  int GroupID = 0;
  std::string FileName, ScriptFileName;
};

// Records of one section, and whether the section was met at all (a section that is
// absent leaves its table closed on the setup side).
template <typename Record>
struct ScriptSectionRecords {
  bool present = false;
  std::vector<Record> records;
};

struct InstallScript {
  bool generalPresent = false;
  ScriptGeneralInfo general;
  ScriptSectionRecords<ScriptDirectory> directories;
  ScriptSectionRecords<ScriptModule> modules;
  ScriptSectionRecords<ScriptFile> files;
  ScriptSectionRecords<ScriptGroup> groups;
  ScriptSectionRecords<int> dialogs;
  ScriptSectionRecords<ScriptFolderMenu> foldersMenu;
  ScriptSectionRecords<ScriptShortcut> shortcuts;
  ScriptSectionRecords<ScriptIniFile> iniFiles;
};

}  // namespace klonar::install
