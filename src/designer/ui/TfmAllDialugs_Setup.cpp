#include "designer/ui/TfmAllDialugs_Setup.h"

#include "designer/ui/SetupTableGrid.h"
#include "framework/ErrorCatalogue.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmAllDialugs_Setup::TfmAllDialugs_Setup(db::Connection& metadata)
    : SetupBrowser(nullptr, "Диалоговые окна", {420, 340}) {
  setWindowTitle("Диалоговые окна");
  ErrorDB().SQLConnect = &metadata;
  grid_->bind(
      metadata, SetupTable::Dialogs,
      {C::hidden("DIAGOGSID", "ID"), C::shown("DIALOGNAME", "Название диалогового окна", 36)}, {});
}

}  // namespace klonar::designer::ui
