#pragma once

#include "designer/ui/SetupBrowser.h"

namespace klonar::db {
class Connection;
}

namespace klonar::designer::ui {

// "Устанавливаемые модули": the modules of the project selected when the window opened,
// sorted by module at first. A new row gets its number and that project; the user picks
// the module in the look-up column. The connection and SetupProjects must outlive the window.
class TfmSetsModules : public SetupBrowser {
  Q_OBJECT

 public:
  TfmSetsModules(db::Connection& metadata, SetupProjects& setup);
};

}  // namespace klonar::designer::ui
