#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/ui/TMDIChild.h"
#include "generation/ui/ColumnDef.h"

class QAbstractButton;
class QTabWidget;

namespace klonar::db {
class Connection;
}

namespace klonar::generation {
class GenDB;
class RunServices;
}  // namespace klonar::generation

namespace klonar::generation::ui {

class CheckColumnMenu;
class CommandStrip;
class GenGrid;
class PasswordsTab;
class ProjectsTab;
class ScriptsTab;

// The generation window "Генерация базы данных" over GenDB: the pages "Проекты" (project
// grid over catalogue grid, the options), "Пароли", "Фильтр таблицы" and "Файлы скриптов",
// and the strip of commands with the three labels under it. At most one is open.
//
// Every command runs the core on the user-interface thread through CommandRunner, writing
// to the one log window; while it runs the window's controls are disabled, another command
// does nothing and the window refuses to close. The kept options are read from the options
// store when the window is made and written to it when it closes (the store klonar-cli
// reads), with the current project: the window opens again on the project last used in the
// same metadata database. cnKlonar and the services must outlive the window.
class TfmGenDB : public framework::ui::TMDIChild {
  Q_OBJECT

 public:
  TfmGenDB(db::Connection& cnKlonar, RunServices& services, std::string optionsFile = {});
  ~TfmGenDB() override;

  GenDB& gen() { return *gen_; }

  // Opens the projects, lays out the grids (their stored states restored) and reopens the
  // datasets in the grids' order.
  void OpenData() override;

  QTabWidget* pcPages() const { return tabs_; }
  ProjectsTab* projectsTab() const { return projects_; }
  PasswordsTab* passwordsTab() const { return passwords_; }
  ScriptsTab* scriptsTab() const { return scripts_; }
  GenGrid* deProjects() const;
  GenGrid* deTables() const;
  GenGrid* deFilters() const { return filters_; }
  GenGrid* deScripts() const;
  CommandStrip* strip() const { return strip_; }
  CheckColumnMenu* tablesMenu() const { return tablesMenu_; }
  CheckColumnMenu* scriptsMenu() const { return scriptsMenu_; }
  // Any command button of the window by component name.
  QAbstractButton* button(const char* name) const;

  // What an edit button of a grid offers, starting from the cell's value: the file-open
  // dialog of databases ("InterBase|*.gdb|Все файлы|*.*") or SQL scripts, or the folder
  // dialog. Nothing when cancelled.
  std::optional<QString> chooseValue(EditButton kind, const QString& current);
  // Runs a command of the window (see above); false when it did not run or ended early.
  bool runCommand(const std::function<void()>& command);

 protected:
  void closing() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void wireCommands();
  void wireCheckMenu(CheckColumnMenu* menu, GenGrid* grid, bool scripts);
  void saveOptions();

  std::unique_ptr<GenDB> gen_;
  std::string optionsFile_;
  int lastProject_ = 0;  // PROJECTID the window opens on; 0: the first
  QTabWidget* tabs_ = nullptr;
  ProjectsTab* projects_ = nullptr;
  PasswordsTab* passwords_ = nullptr;
  GenGrid* filters_ = nullptr;
  ScriptsTab* scripts_ = nullptr;
  CommandStrip* strip_ = nullptr;
  CheckColumnMenu* tablesMenu_ = nullptr;
  CheckColumnMenu* scriptsMenu_ = nullptr;
};

}  // namespace klonar::generation::ui
