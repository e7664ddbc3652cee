#pragma once

#include "setup/wizard/SetupPage.h"

namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

class WizardGrid;

// The user groups page "Пользовательская установка": the grid deBrows over mtGroups with
// the group names (read-only) and their "Устанавливать" check boxes.
class TfmUserSetups : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmUserSetups(SetupEngine& engine, QWidget* parent = nullptr);
  WizardGrid* deBrows() const { return grid_; }

 private:
  WizardGrid* grid_ = nullptr;
};

}  // namespace klonar::setup::wizard
