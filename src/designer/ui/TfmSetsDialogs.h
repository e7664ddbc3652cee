#pragma once

#include "designer/ui/SetupBrowser.h"

namespace klonar::db {
class Connection;
}

namespace klonar::designer::ui {

// "Выбор диалоговых окон": the wizard pages of the project selected when the window
// opened, sorted by page number at first. A new row gets that project; the user picks the
// page in the look-up column. The connection and SetupProjects must outlive the window.
class TfmSetsDialogs : public SetupBrowser {
  Q_OBJECT

 public:
  TfmSetsDialogs(db::Connection& metadata, SetupProjects& setup);
};

}  // namespace klonar::designer::ui
