#pragma once

#include "designer/ui/SetupBrowser.h"

namespace klonar::db {
class Connection;
}

namespace klonar::designer::ui {

// "Диалоговые окна": the catalogue of wizard pages. A new page gets the next number. Its
// errors are explained through the error catalogue of the metadata database, which must
// outlive the window.
class TfmAllDialugs_Setup : public SetupBrowser {
  Q_OBJECT

 public:
  explicit TfmAllDialugs_Setup(db::Connection& metadata);
};

}  // namespace klonar::designer::ui
