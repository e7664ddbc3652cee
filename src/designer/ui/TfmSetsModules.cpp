#include "designer/ui/TfmSetsModules.h"

#include "designer/ui/LookupList.h"
#include "designer/ui/SetupTableGrid.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmSetsModules::TfmSetsModules(db::Connection& metadata, SetupProjects& setup)
    : SetupBrowser(&setup, "Модули проекта", {400, 320}) {
  setWindowTitle("Устанавливаемые модули");
  list_ = std::make_unique<LookupList>(metadata, SetupTable::Modules, "MODULENAME");
  grid_->bind(metadata, SetupTable::SetupModules,
              {C::hidden("MODULEID", "ID"), C::lookup("Название модуля", *list_, "MODULEID", 32),
               C::hidden("MODUL_ID"), C::hidden("PROJECTID")},
              {.selectedProject = [this] { return projectId_; }});
  grid_->setInitialSort("MODULENAME");
}

}  // namespace klonar::designer::ui
