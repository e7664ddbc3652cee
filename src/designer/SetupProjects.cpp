#include "designer/SetupProjects.h"

#include "db/DataSet.h"
#include "designer/SetupTable.h"
#include "platform/FileSystem.h"

namespace klonar::designer {

SetupProjects::SetupProjects(db::Connection& metadata)
    : projects_(std::make_unique<db::DataSet>(metadata)),
      generalInfo_(std::make_unique<db::DataSet>(metadata)) {
  SetupTables::attach(*projects_, SetupTable::Project, {});
  SetupTables::attach(*generalInfo_, SetupTable::GeneralInfo,
                      {.selectedProject = [this] { return selectedProjectId(); }});
}

SetupProjects::~SetupProjects() = default;

void SetupProjects::openProjects(std::string_view orderBy) {
  projects_->close();
  std::string sql = SetupTables::baseQuery(SetupTable::Project);
  if (!orderBy.empty()) sql += " order by " + std::string(orderBy);
  projects_->setCommandText(sql);
  projects_->open();
}

void SetupProjects::closeProjects() {
  generalInfo_->close();
  projects_->close();
}

bool SetupProjects::projectSelected() const {
  return projects_->isActive();
}

std::int64_t SetupProjects::selectedProjectId() const {
  if (!projects_->isActive() || projects_->isEmpty()) return 0;
  const db::Field& f = projects_->field("PROJECTID");
  return f.isNull() ? 0 : f.asInt();
}

std::string SetupProjects::selectedProjectName() const {
  if (!projects_->isActive() || projects_->isEmpty()) return {};
  return projects_->field("NAMEPROJECT").asText();
}

std::string SetupProjects::selectedProjectFileName() const {
  if (!projects_->isActive() || projects_->isEmpty()) return {};
  return projects_->field("PROJECTFILENAME").asText();
}

bool SetupProjects::selectProject(std::int64_t projectId) {
  if (!projects_->isActive()) openProjects();
  return projects_->locate("PROJECTID", db::Value::integer(projectId));
}

void SetupProjects::openGeneralInfo() {
  generalInfo_->close();
  SetupTables::setScope(*generalInfo_, selectedProjectId());
  generalInfo_->open();
}

std::optional<std::string> SetupProjects::chooseSourceFile(framework::Prompter& prompter,
                                                           const platform::FileSystem& fs,
                                                           std::string_view initial) const {
  framework::FileChoice choice;
  choice.initialPath = std::string(initial);
  choice.filter = kSourceFileFilter;
  std::optional<framework::ChosenFile> chosen = prompter.chooseOpenFile(choice);
  if (!chosen || !fs.isFile(chosen->path)) return std::nullopt;
  return chosen->path;
}

std::optional<std::string> SetupProjects::chooseSourceFolder(framework::Prompter& prompter,
                                                             std::string_view initial) const {
  return prompter.chooseFolder(initial, {});
}

}  // namespace klonar::designer
