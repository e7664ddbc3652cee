#include "designer/ui/SetupCommands.h"

#include <QMdiArea>

#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "designer/ui/TfmAllDialugs_Setup.h"
#include "designer/ui/TfmAllModules_Setup.h"
#include "designer/ui/TfmGeneralInfo_Setup.h"
#include "designer/ui/TfmGroup_Setup.h"
#include "designer/ui/TfmSelect_Proj_Setup.h"
#include "designer/ui/TfmSetsDialogs.h"
#include "designer/ui/TfmSetsModules.h"
#include "designer/ui/TfmTypes_DirInst.h"
#include "framework/Log.h"
#include "framework/ui/TMDIChild.h"
#include "shell/ShellSession.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"

namespace klonar::designer::ui {

using framework::ui::TMDIChild;

SetupCommands::SetupCommands(QMdiArea* frame, db::Connection& metadata, InstallerBuilder& installer,
                             framework::Log& log, QObject* parent)
    : QObject(parent), frame_(frame), metadata_(metadata), installer_(installer), log_(log) {
  installer_.setProjectSelector(this);
}

SetupCommands::~SetupCommands() {
  installer_.setProjectSelector(nullptr);
}

void SetupCommands::install(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dm) {
  db::Connection& metadata = shell.session().dmKlonarConn->cnKlonar();
  InstallerBuilder& installer = dm.provide(std::make_unique<InstallerBuilder>(
      metadata, shell.fileSystem(), shell.prompter(), shell.events()));
  auto* c =
      new SetupCommands(shell.mainWindow()->workspace(), metadata, installer, shell.log(), &dm);
  // The project chosen for the installation windows belongs to the old database.
  QObject::connect(&dm, &shell::ui::TdmKlonars::loginReplaced, c,
                   [&installer] { installer.dmSetup().closeProjects(); });
  const std::pair<const char*, void (SetupCommands::*)()> commands[] = {
      {"acSetupSelectProject", &SetupCommands::chooseProject},
      {"acSetupMainInfo", &SetupCommands::showGeneralInfo},
      {"acSetupGroups", &SetupCommands::showGroups},
      {"acSetupDialogs", &SetupCommands::showSetupDialogs},
      {"acSetupModules", &SetupCommands::showSetupModules},
      {"acSetupCreate", &SetupCommands::buildInstaller},
      {"acSetupAllModules", &SetupCommands::showAllModules},
      {"acSetupAllDialogs", &SetupCommands::showAllDialogs},
      {"acSetupTypesDirInst", &SetupCommands::showTypesDirInst},
  };
  for (const auto& [name, run] : commands)
    dm.setCommand(name, [c, run] { (c->*run)(); });
}

bool SetupCommands::selectProject(SetupProjects& setup) {
  return TfmSelect_Proj_Setup::Execute(frame_, setup);
}

void SetupCommands::chooseProject() {
  installer_.selectProject();
}

void SetupCommands::showGeneralInfo() {
  if (installer_.requireProject())
    TMDIChild::Create<TfmGeneralInfo_Setup>(frame_, installer_.dmSetup());
}

void SetupCommands::showGroups() {
  if (installer_.requireProject())
    TMDIChild::Create<TfmGroup_Setup>(frame_, metadata_, installer_.dmSetup());
}

void SetupCommands::showSetupDialogs() {
  if (installer_.requireProject())
    TMDIChild::Create<TfmSetsDialogs>(frame_, metadata_, installer_.dmSetup());
}

void SetupCommands::showSetupModules() {
  if (installer_.requireProject())
    TMDIChild::Create<TfmSetsModules>(frame_, metadata_, installer_.dmSetup());
}

void SetupCommands::buildInstaller() {
  // The log comes forward at the build's first line and the status bar's bars go at its
  // end, however it ends.
  struct Command {
    framework::Log& log;
    explicit Command(framework::Log& l) : log(l) { log.beginCommand(); }
    ~Command() { log.endCommand(); }
  } command(log_);
  installer_.buildInstaller(log_);
}

void SetupCommands::showAllModules() {
  TMDIChild::Create<TfmAllModules_Setup>(frame_, metadata_, installer_.dmSetup());
}

void SetupCommands::showAllDialogs() {
  TMDIChild::Create<TfmAllDialugs_Setup>(frame_, metadata_);
}

void SetupCommands::showTypesDirInst() {
  TMDIChild::Create<TfmTypes_DirInst>(frame_, metadata_);
}

}  // namespace klonar::designer::ui
