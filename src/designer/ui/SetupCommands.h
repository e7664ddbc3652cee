#pragma once

#include <QObject>
#include <QPointer>

#include "designer/ProjectSelector.h"

class QMdiArea;

namespace klonar::db {
class Connection;
}
namespace klonar::framework {
class Log;
}
namespace klonar::shell::ui {
class KlonarShell;
class TdmKlonars;
}  // namespace klonar::shell::ui

namespace klonar::designer {
class InstallerBuilder;
}

namespace klonar::designer::ui {

// The commands of the menu "Инсталляция": the project selection window (also the
// installer builder's project selector), the show operations of the per-project windows
// behind the builder's project guard ("Не выбран проект", then the selection window; the
// window opens only when that closes with OK), the installer build into the log window,
// and the three catalogue windows. Windows already open are brought to the front. All
// objects given must outlive the commands.
class SetupCommands : public QObject, public ProjectSelector {
  Q_OBJECT

 public:
  SetupCommands(QMdiArea* frame, db::Connection& metadata, InstallerBuilder& installer,
                framework::Log& log, QObject* parent = nullptr);
  ~SetupCommands() override;

  // Gives the action module the installer-builder object (provide) and its nine commands
  // their work (a command installer of the designer's shell); the commands live as long as
  // the module, and a later login forgets the selected project (loginReplaced).
  static void install(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dm);

  // ProjectSelector: the selection window, modally.
  bool selectProject(SetupProjects& setup) override;

  void chooseProject();
  void showGeneralInfo();
  void showGroups();
  void showSetupDialogs();
  void showSetupModules();
  // "Создание инсталлятора" into "Installs\" beside the designer; does nothing while a
  // build runs.
  void buildInstaller();
  void showAllModules();
  void showAllDialogs();
  void showTypesDirInst();

 private:
  QPointer<QMdiArea> frame_;
  db::Connection& metadata_;
  InstallerBuilder& installer_;
  framework::Log& log_;
};

}  // namespace klonar::designer::ui
