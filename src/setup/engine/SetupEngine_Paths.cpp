// System folders, the directory values of the directory page and the tag expansions.

#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Prompter.h"
#include "platform/MachineRegistry.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {
namespace {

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

// The (name, path) pairs of a directory table; nothing while it is closed (not filled).
std::optional<std::vector<install::TagValue>> pathsOf(db::DataSet& table, const char* pathField) {
  if (!table.isActive()) return std::nullopt;
  std::vector<install::TagValue> values;
  for (int r = 0; r < table.recordCount(); ++r)
    values.push_back({cell(table, r, "ValueName"), cell(table, r, pathField)});
  return values;
}

// A directory path with the "\" that joining a folder ending in "\" to a "\" part doubles
// taken once ("{INTERBASEDIR}\UDF" over "C:\Firebird\"); a leading "\\" (a server) stays.
std::string tidy(std::string path) {
  for (size_t at = path.find("\\\\", 1); at != std::string::npos; at = path.find("\\\\", at))
    path.erase(at, 1);
  return path;
}

}  // namespace

void SetupEngine::findSystemFolders() {
  folders_.defaultInstall = "c:\\" + product_.DefaultCatalogName;
  platform::MachineRegistry& registry = services_.registry;
  std::optional<platform::RegistryKey> server = registry.openKey(platform::kInterBaseKey);
  if (!server) {
    showError("InterBase Server не найден.\rНажмите Ok для установки Interbase.");
    if (runAndWait("..\\ib6\\Setup.exe", "", "", 0) == -1 &&
        services_.prompter.askYesNo("Не могу найти InterBase! Завершить установку?", "Ошибка",
                                    framework::Icon::Warning) == framework::Answer::Yes)
      return;
    registry.refresh();
    server = registry.openKey(platform::kInterBaseKey);
  }
  folders_.databaseServer = server ? server->value("RootDirectory") : std::string();
  if (std::optional<platform::RegistryKey> shell = registry.openKey(platform::kShellFoldersKey)) {
    folders_.programs = shell->value("Programs");
    folders_.startup = shell->value("Startup");
    folders_.desktop = shell->value("Desktop");
    folders_.startMenu = shell->value("Start Menu");
  } else {
    showError("Не могу найти меню программ Windows.");
  }
  folders_.windows = registry.windowsFolder();
  folders_.system = registry.systemFolder();
}

void SetupEngine::recomputeDirectories() {
  db::DataSet& grid = tables().mtDirInst;
  db::DataSet& defaults = tables().mtDefDirInst;
  if (!grid.isActive()) return;
  // An entry derived from a later one sees that one's new path on the next pass; a chain of
  // n entries settles within n passes.
  for (int pass = 0; pass <= grid.recordCount(); ++pass) {
    bool changed = false;
    forEachRecord(grid, [&] {
      std::string name = fieldText(grid, "ValueName");
      if (choices_.userSetDirectories.count(name)) return;
      std::string old = fieldText(grid, "RealPath");
      // The directory variables first, then what is left of the built-in tags ("{INTERBASEDIR}",
      // "{INSTALLDIR}" where no entry is named so), as the page's defaults had them.
      std::string path =
          tidy(expandBuiltInTags(expandDirectoryTags(name, fieldText(grid, "DirectoryName"), old)));
      if (path != old) setText(grid, "RealPath", path);
      // The targets follow what the grid shows.
      if (defaults.isActive() && defaults.locate("ValueName", db::Value::text(name)) &&
          fieldText(defaults, "RealPath") != path) {
        setText(defaults, "RealPath", path);
        changed = true;
      }
      changed = changed || path != old;
    });
    if (!changed) break;
  }
}

void SetupEngine::fillDirectoryDefaults() {
  db::DataSet& defaults = tables().mtDefDirInst;
  db::DataSet& grid = tables().mtDirInst;
  EngineTables::open(defaults);
  forEachRecord(grid, [&] {
    defaults.append();
    defaults.field("ValueName").setText(fieldText(grid, "ValueName"));
    defaults.field("RealPath").setText(tidy(expandBuiltInTags(fieldText(grid, "DirectoryName"))));
    defaults.post();
  });
}

void SetupEngine::applyDefaultsToGrid() {
  db::DataSet& defaults = tables().mtDefDirInst;
  db::DataSet& grid = tables().mtDirInst;
  forEachRecord(defaults, [&] {
    if (grid.isActive() &&
        grid.locate("ValueName", db::Value::text(fieldText(defaults, "ValueName"))))
      setText(grid, "RealPath", fieldText(defaults, "RealPath"));
    else
      showError("Запись в таблице mtDirInst не найдена!");
  });
}

void SetupEngine::storeEditedDirectory() {
  db::DataSet& defaults = tables().mtDefDirInst;
  db::DataSet& grid = tables().mtDirInst;
  if (!defaults.isActive() || !grid.isActive() || grid.isEmpty()) return;
  if (defaults.locate("ValueName", db::Value::text(fieldText(grid, "ValueName"))))
    setText(defaults, "RealPath", fieldText(grid, "RealPath"));
}

std::string SetupEngine::defaultInstallDir() const {
  return "c:\\" + product_.DefaultCatalogName;
}

std::optional<std::vector<install::TagValue>> SetupEngine::defaultDirectories() const {
  return pathsOf(tables_->mtDefDirInst, "RealPath");
}

std::optional<std::vector<install::TagValue>> SetupEngine::gridDirectories() const {
  return pathsOf(tables_->mtDirInst, "RealPath");
}

std::vector<install::TagValue> SetupEngine::menuFolders() const {
  return pathsOf(tables_->mtFoldersMenu, "RealFolderName")
      .value_or(std::vector<install::TagValue>{});
}

std::string SetupEngine::expandDirectoryTags(const std::string& skipName, const std::string& text,
                                             const std::string& fallback) {
  return tags_.expandDirectoryTags(skipName, text, fallback);
}

std::string SetupEngine::expandGridDirectoryTags(const std::string& skipName,
                                                 const std::string& text,
                                                 const std::string& fallback) {
  return tags_.expandGridDirectoryTags(skipName, text, fallback);
}

std::string SetupEngine::expandBuiltInTags(const std::string& text) {
  return tags_.expandBuiltInTags(text);
}

std::string SetupEngine::expandProgramMenuTag(const std::string& text) {
  return tags_.expandProgramMenuTag(text);
}

std::string SetupEngine::expandShortcutPath(const std::string& name) {
  return tags_.expandShortcutPath(name);
}

std::string SetupEngine::expand(const std::string& value) {
  return expandDirectoryTags(" ", value, value);
}

}  // namespace klonar::setup
