#include "setup/wizard/TfmDirectorySetups.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "base/Text.h"
#include "framework/Prompter.h"
#include "setup/engine/SetupEngine.h"
#include "setup/wizard/WizardGrid.h"

namespace klonar::setup::wizard {

TfmDirectorySetups::TfmDirectorySetups(SetupEngine& engine, QWidget* parent)
    : SetupPage(QStringLiteral("Каталоги установки"), parent), engine_(engine) {
  setFixedSize(448, 363);
  auto* layout = new QVBoxLayout(this);
  grid_ = new WizardGrid(this);
  grid_->setAccessibleName(QStringLiteral("Каталоги установки"));
  grid_->bind(engine.tables().mtDirInst,
              {{"LabelNameDir", QString(), true, false}, {"RealPath", QString(), false, false}});
  grid_->horizontalHeader()->hide();
  // The label column stays where it is: the path column takes the rest of the width and
  // shows a long path shortened in its middle (whole in its tip and its editor), so the grid
  // never scrolls sideways.
  grid_->setColumnWidth(0, 200);
  grid_->setColumnWidth(1, 200);
  grid_->horizontalHeader()->setMinimumSectionSize(40);
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTextElideMode(Qt::ElideMiddle);
  grid_->setColumnColor(0, QColor(255, 255, 196));
  grid_->setEditButton(1);
  grid_->setEnterMovesLikeTab(true);
  layout->addWidget(grid_, 1);
  layout->addLayout(makeButtons(WithBack | WithAbort));
  connect(grid_, &WizardGrid::confirmRequested, this, [this] { confirmEntry(); });
  connect(grid_, &WizardGrid::editButtonClicked, this, [this](int) { editButtonClicked(); });
}

void TfmDirectorySetups::confirmEntry() {
  engine_.confirmDirectoryEdit();
}

void TfmDirectorySetups::editButtonClicked() {
  db::DataSet& dirs = engine_.tables().mtDirInst;
  if (!dirs.isActive() || dirs.isEmpty()) return;
  framework::Prompter& prompter = engine_.services().prompter;
  std::string current = fieldText(dirs, "RealPath");
  std::optional<std::string> chosen;
  if (text::trim(fieldText(dirs, "IsFile")) == "Y") {
    framework::FileChoice choice{"", current, "Interbase|*.gdb|Все файлы|*.*",
                                 fieldText(dirs, "Ext"), 1};
    if (auto file = prompter.chooseOpenFile(choice)) chosen = file->path;
  } else {
    chosen = prompter.chooseFolder(current, "Выберите каталог");
  }
  if (chosen) {
    if (dirs.state() == db::DataSet::State::Browse) dirs.edit();
    dirs.field("RealPath").setText(*chosen);
  }
  confirmEntry();
}

}  // namespace klonar::setup::wizard
