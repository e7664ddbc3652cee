#include "designer/InstallerBuilder.h"

#include "designer/InstallerBuild.h"
#include "designer/InstallerQueries.h"
#include "designer/ProjectSelector.h"
#include "designer/SetupProjects.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "platform/DataFolder.h"

namespace klonar::designer {
namespace {

// Clears the running flag however the build ends.
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

InstallerBuilder::InstallerBuilder(db::Connection& metadata, platform::FileSystem& fs,
                                   framework::Prompter& prompter, framework::Events& events)
    : metadata_(metadata),
      fs_(fs),
      prompter_(prompter),
      events_(events),
      setup_(std::make_unique<SetupProjects>(metadata)),
      designerFolder_(platform::DataFolder::of().path().string()) {}

InstallerBuilder::~InstallerBuilder() = default;

bool InstallerBuilder::selectProject() {
  return selector_ && selector_->selectProject(*setup_);
}

bool InstallerBuilder::projectSelected() const {
  return setup_->projectSelected();
}

bool InstallerBuilder::requireProject() {
  if (projectSelected()) return true;
  prompter_.errorBox("Не выбран проект");
  return selectProject();
}

BuildResult InstallerBuilder::buildInstaller(framework::Log& log) {
  if (building_) return BuildResult{.status = BuildResult::Status::Busy};
  bool again = false;
  {
    RunningFlag running(building_);
    log.showBars();
    log.resetOverall();
    log.clear();
    log.append("==== Начало создания инсталляции ====");
    log.refresh();
    if (projectSelected()) {
      InstallerQueries queries(metadata_, setup_->selectedProjectId());
      InstallerBuild build({fs_, prompter_, events_, log}, queries, designerFolder_,
                           setup_->selectedProjectFileName());
      return build.run();
    }
    prompter_.errorBox("Не выбран проект");
    again = selectProject();
  }
  if (again) return buildInstaller(log);
  return BuildResult{.status = BuildResult::Status::NotSelected};
}

}  // namespace klonar::designer
