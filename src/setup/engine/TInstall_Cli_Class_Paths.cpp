// System folders, the directory values of the directory page and the tag expansions.

#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Prompter.h"
#include "platform/MachineRegistry.h"
#include "setup/engine/InstallCommonShim.h"
#include "setup/engine/TInstall_Cli_Class.h"

namespace klonar::setup {
namespace {

using namespace shim;

// A text field of any record, without moving the table's cursor.
std::string cell(db::DataSet& table, int row, const char* field) {
  const db::Value& v = table.valueAt(row, table.field(field).index());
  return v.isNull() ? std::string() : v.text();
}

void setText(db::DataSet& table, const char* field, const std::string& value) {
  table.edit();
  table.field(field).setText(value);
  table.post();
}

// SubstTag of every ValueName of the table by its RealPath, skipping the skip name; an
// unfilled (closed) table and a text equal to the skip name give the fallback.
std::string expandOver(db::DataSet& table, const std::string& skipName, const std::string& text,
                       const std::string& fallback) {
  std::string result;
  if (text != skipName && table.isActive()) {
    result = text;
    for (int r = 0; r < table.recordCount(); ++r) {
      std::string name = cell(table, r, "ValueName");
      if (name != skipName) result = SubstTag(result, name, cell(table, r, "RealPath"));
    }
  }
  return result.empty() ? fallback : result;
}

}  // namespace

void TInstall_Cli_Class::PrepareSystemPaths() {
  DefaultInstallDir = "c:\\" + DefaultCatalogName;
  platform::MachineRegistry& registry = services_.registry;
  std::optional<platform::RegistryKey> server = registry.openKey(platform::kInterBaseKey);
  if (!server) {
    ErrorBox("InterBase Server не найден.\rНажмите Ok для установки Interbase.");
    if (RunAndWait("..\\ib6\\Setup.exe", "", "", 0) == -1 &&
        services_.prompter.askYesNo("Не могу найти InterBase! Завершить установку?", "Ошибка",
                                    framework::Icon::Warning) == framework::Answer::Yes)
      return;
    registry.refresh();
    server = registry.openKey(platform::kInterBaseKey);
  }
  InterBaseDir = server ? server->value("RootDirectory") : std::string();
  if (std::optional<platform::RegistryKey> shell = registry.openKey(platform::kShellFoldersKey)) {
    ProgramsFolder = shell->value("Programs");
    StartupFolder = shell->value("Startup");
    DesktopFolder = shell->value("Desktop");
    StartMenuFolder = shell->value("Start Menu");
  } else {
    ErrorBox("Не могу найти меню программ Windows.");
  }
  WindowsDir = registry.windowsFolder();
  SystemDir = registry.systemFolder();
}

void TInstall_Cli_Class::RecomputeDirectories() {
  db::DataSet& grid = dm().mtDirInst;
  forEachRecord(grid, [&] {
    std::string name = fieldText(grid, "ValueName");
    if (userSetDirectories_.count(name)) return;
    setText(grid, "RealPath",
            ExpandDirTags(name, fieldText(grid, "DirectoryName"), fieldText(grid, "RealPath")));
  });
}

void TInstall_Cli_Class::InitDirectoryDefaults() {
  db::DataSet& defaults = dm().mtDefDirInst;
  db::DataSet& grid = dm().mtDirInst;
  TdmSetupClient::open(defaults);
  forEachRecord(grid, [&] {
    defaults.append();
    defaults.field("ValueName").setText(fieldText(grid, "ValueName"));
    defaults.field("RealPath").setText(ExpandBuiltInTags(fieldText(grid, "DirectoryName")));
    defaults.post();
  });
}

void TInstall_Cli_Class::ApplyDefaultsToGrid() {
  db::DataSet& defaults = dm().mtDefDirInst;
  db::DataSet& grid = dm().mtDirInst;
  forEachRecord(defaults, [&] {
    if (grid.isActive() &&
        grid.locate("ValueName", db::Value::text(fieldText(defaults, "ValueName"))))
      setText(grid, "RealPath", fieldText(defaults, "RealPath"));
    else
      ErrorBox("Запись в таблице mtDirInst не найдена!");
  });
}

void TInstall_Cli_Class::StoreEditedDirectory() {
  db::DataSet& defaults = dm().mtDefDirInst;
  db::DataSet& grid = dm().mtDirInst;
  if (!defaults.isActive() || !grid.isActive() || grid.isEmpty()) return;
  if (defaults.locate("ValueName", db::Value::text(fieldText(grid, "ValueName"))))
    setText(defaults, "RealPath", fieldText(grid, "RealPath"));
}

std::string TInstall_Cli_Class::ExpandDirTags(const std::string& skipName, const std::string& text,
                                              const std::string& fallback) {
  return expandOver(dm().mtDefDirInst, skipName, text, fallback);
}

std::string TInstall_Cli_Class::ExpandGridDirTags(const std::string& skipName,
                                                  const std::string& text,
                                                  const std::string& fallback) {
  return expandOver(dm().mtDirInst, skipName, text, fallback);
}

std::string TInstall_Cli_Class::ExpandBuiltInTags(const std::string& text) {
  return SubstTag(SubstTag(text, "{INSTALLDIR}", "c:\\" + DefaultCatalogName), "{INTERBASEDIR}",
                  InterBaseDir);
}

std::string TInstall_Cli_Class::ExpandProgramMenuTag(const std::string& text) {
  return SubstTag(text, "{Program menu}", ProgramsFolder);
}

std::string TInstall_Cli_Class::ExpandShortcutPath(const std::string& name) {
  std::string result = name + ".lnk";
  db::DataSet& folders = dm().mtFoldersMenu;
  if (folders.isActive())
    for (int r = 0; r < folders.recordCount(); ++r)
      result = SubstTag(result, cell(folders, r, "ValueName"), cell(folders, r, "RealFolderName"));
  result = SubstTag(result, "{SturtUp}", StartupFolder);
  result = SubstTag(result, "{Desktop}", DesktopFolder);
  return SubstTag(result, "{Start Menu}", StartMenuFolder);
}

std::string TInstall_Cli_Class::Expanded(const std::string& value) {
  return ExpandDirTags(" ", value, value);
}

}  // namespace klonar::setup
