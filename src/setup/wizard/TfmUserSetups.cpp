#include "setup/wizard/TfmUserSetups.h"

#include <QVBoxLayout>

#include "setup/engine/SetupEngine.h"
#include "setup/wizard/WizardGrid.h"

namespace klonar::setup::wizard {

TfmUserSetups::TfmUserSetups(SetupEngine& engine, QWidget* parent)
    : SetupPage(QStringLiteral("Пользовательская установка"), parent) {
  setFixedSize(448, 363);
  auto* layout = new QVBoxLayout(this);
  grid_ = new WizardGrid(this);
  grid_->setAccessibleName(QStringLiteral("Группы установки"));
  db::DataSet& groups = engine.tables().mtGroups;
  if (!groups.isActive()) EngineTables::open(groups);
  grid_->bind(groups, {{"GroupSetupName", QStringLiteral("Название группы"), true, false},
                       {"Checked", QStringLiteral("Устанавливать"), false, true}});
  grid_->setColumnWidth(0, 325);
  grid_->setColumnWidth(1, 93);
  layout->addWidget(grid_, 1);
  layout->addLayout(makeButtons(WithBack | WithAbort));
}

}  // namespace klonar::setup::wizard
