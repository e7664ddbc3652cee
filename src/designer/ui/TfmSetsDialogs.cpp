#include "designer/ui/TfmSetsDialogs.h"

#include "designer/ui/LookupList.h"
#include "designer/ui/SetupTableGrid.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmSetsDialogs::TfmSetsDialogs(db::Connection& metadata, SetupProjects& setup)
    : SetupBrowser(&setup, "Диалоговые окна проекта", {440, 320}) {
  setWindowTitle("Выбор диалоговых окон");
  list_ = std::make_unique<LookupList>(metadata, SetupTable::Dialogs, "DIALOGNAME");
  grid_->bind(
      metadata, SetupTable::SetupDialogs,
      {C::shown("DIAGOGSID", "ID", 6),
       C::lookup("Названия диалоговых окон", *list_, "DIAGOGSID", 32), C::hidden("PROJECTID")},
      {.selectedProject = [this] { return projectId_; }});
  grid_->setInitialSort("DIAGOGSID");
}

}  // namespace klonar::designer::ui
