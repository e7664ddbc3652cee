#pragma once

#include <memory>
#include <string>

#include "designer/BuildResult.h"

namespace klonar::db {
class Connection;
}
namespace klonar::framework {
class Events;
class Log;
class Prompter;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::designer {

class ProjectSelector;
class SetupProjects;

// The installer builder: one object for the whole run of the designer. It owns the shared
// SetupProjects (created with it and destroyed with it), guards the per-project windows and
// builds the installer of the selected project. Every object given to it must outlive it.
class InstallerBuilder {
 public:
  InstallerBuilder(db::Connection& metadata, platform::FileSystem& fs,
                   framework::Prompter& prompter, framework::Events& events);
  ~InstallerBuilder();
  InstallerBuilder(const InstallerBuilder&) = delete;
  InstallerBuilder& operator=(const InstallerBuilder&) = delete;

  SetupProjects& dmSetup() { return *setup_; }
  // The project selection window; without one no project can be chosen interactively.
  void setProjectSelector(ProjectSelector* selector) { selector_ = selector; }
  // The designer's folder P (system path form); the installer root is P + "Installs\".
  // By default the data folder of the running program (platform::DataFolder).
  void setDesignerFolder(std::string folder) { designerFolder_ = std::move(folder); }
  const std::string& designerFolder() const { return designerFolder_; }

  // Shows the project selection window; true when it closed with OK.
  bool selectProject();
  // True when the project list of SetupProjects is open.
  bool projectSelected() const;
  // The guard of the per-project windows: true at once when a project is selected;
  // otherwise the error "Не выбран проект", the selection window, and true only when it
  // closes with OK.
  bool requireProject();

  // "Создание инсталлятора": copies the payload of the selected project below
  // P + "Installs\" and writes the script there, logging every step to log (its bars
  // included). A row whose copy fails is logged and left out of the script, and the build
  // goes on. Errors of the queries and of storing an ini template or the script are not
  // caught: they leave the call (no script, no end line, the bars stay shown).
  BuildResult buildInstaller(framework::Log& log);
  // True while a build runs; a second buildInstaller then returns Busy at once.
  bool building() const { return building_; }

 private:
  db::Connection& metadata_;
  platform::FileSystem& fs_;
  framework::Prompter& prompter_;
  framework::Events& events_;
  std::unique_ptr<SetupProjects> setup_;
  ProjectSelector* selector_ = nullptr;
  std::string designerFolder_;
  bool building_ = false;
};

}  // namespace klonar::designer
