// Reading the installation script into the product and the tables.

#include "base/Error.h"
#include "base/Text.h"
#include "install_common/ScriptReader.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {
namespace {

using db::Value;

// Appends one record with these values and stores it.
void store(db::DataSet& table, std::initializer_list<std::pair<const char*, Value>> values) {
  table.append();
  for (const auto& [field, value] : values)
    table.field(field).setValue(value);
  table.post();
}

template <typename Records, typename F>
void fill(db::DataSet& table, const Records& section, F f) {
  if (!section.present) return;
  EngineTables::open(table);
  for (const auto& record : section.records)
    f(record);
}

Value txt(const std::string& value) {
  return Value::text(value);
}

}  // namespace

void SetupEngine::loadScript(const std::string& path) {
  progress_.scriptPath = path;
  std::string why;
  std::optional<std::string> bytes = fs_.readFile(path, &why);
  if (!bytes)
    throw Error(ErrorKind::File, "Cannot open file " + platform::shownPath(path) + ". " + why);
  install::InstallScript script = install::ScriptReader::read(
      install::ScriptReader::cleanLines(text::splitLines(text::fromCp1251(*bytes))));
  if (script.generalPresent) readGeneralInformation(script.general);
  readModules(script);
  readFiles(script);
  readGroups(script);
  readDialogs(script);
  readMenuFolders(script);
  readShortcuts(script);
  readDirectories(script);
  readIniFiles(script);
}

void SetupEngine::readGeneralInformation(const install::ScriptGeneralInfo& general) {
  product_ = general;
}

void SetupEngine::readModules(const install::InstallScript& script) {
  fill(tables().mtModuls, script.modules, [&](const install::ScriptModule& m) {
    store(tables().mtModuls, {{"Source", txt(m.Source)}});
  });
}

void SetupEngine::readFiles(const install::InstallScript& script) {
  fill(tables().mtFiles, script.files, [&](const install::ScriptFile& f) {
    store(tables().mtFiles, {{"Source", txt(f.Source)},
                             {"Dest", txt(f.DestDir)},
                             {"GroupID", Value::integer(f.GroupID)},
                             {"IsFile", txt(f.TypeFile)}});
  });
}

void SetupEngine::readGroups(const install::InstallScript& script) {
  // A new group starts checked (startChecked).
  fill(tables().mtGroups, script.groups, [&](const install::ScriptGroup& g) {
    store(tables().mtGroups, {{"GroupSetupID", Value::integer(g.GroupID)},
                              {"GroupSetupName", txt(g.GrouName)},
                              {"TypycalSetup", Value::boolean(g.TypecalSetup)},
                              {"MinimalSetup", Value::boolean(g.MinimalSetup)}});
  });
}

void SetupEngine::readDialogs(const install::InstallScript& script) {
  fill(tables().mtDialogs, script.dialogs, [&](int id) {
    store(tables().mtDialogs, {{"ID", Value::integer(id)}});
  });
}

void SetupEngine::readMenuFolders(const install::InstallScript& script) {
  fill(tables().mtFoldersMenu, script.foldersMenu, [&](const install::ScriptFolderMenu& f) {
    store(tables().mtFoldersMenu, {{"GroupID", Value::integer(f.FolderGroupID)},
                                   {"ValueName", txt(f.FolderValueName)},
                                   {"FolderName", txt(f.FolderName)}});
  });
}

void SetupEngine::readShortcuts(const install::InstallScript& script) {
  fill(tables().mtShutCut, script.shortcuts, [&](const install::ScriptShortcut& s) {
    store(tables().mtShutCut, {{"GroupID", Value::integer(s.ShutCutsGroupID)},
                               {"ShutCutName", txt(s.ShutCutName)},
                               {"ShutCutRunFile", txt(s.ShutCutRunFile)}});
  });
}

void SetupEngine::readDirectories(const install::InstallScript& script) {
  fill(tables().mtDirInst, script.directories, [&](const install::ScriptDirectory& d) {
    store(tables().mtDirInst, {{"ValueName", txt(d.ValueName)},
                               {"LabelNameDir", txt(d.LabelNameDir)},
                               {"DirectoryName", txt(d.DirectoryName)},
                               {"Ext", txt(d.Ext)},
                               {"IsFile", txt(d.IsFile)}});
  });
}

void SetupEngine::readIniFiles(const install::InstallScript& script) {
  fill(tables().mtGen_IniFiles, script.iniFiles, [&](const install::ScriptIniFile& i) {
    store(tables().mtGen_IniFiles, {{"GroupID", Value::integer(i.GroupID)},
                                    {"IniFileName", txt(i.FileName)},
                                    {"LocationScript", txt(i.ScriptFileName)}});
  });
}

}  // namespace klonar::setup
