#include "generation/ui/ProjectsTab.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "generation/ui/GenColumns.h"
#include "generation/ui/GenGrid.h"
#include "generation/ui/OptionsPanel.h"

namespace klonar::generation::ui {

ProjectsTab::ProjectsTab(GenerationOptions& options, QWidget* parent) : QWidget(parent) {
  setObjectName("tsProjects");
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName("spProjects");
  projects_ = new GenGrid("deProjects", QStringLiteral("Проекты"), GenColumns::projects());
  tables_ = new GenGrid("deTables", QStringLiteral("Таблицы"), GenColumns::catalogue());
  splitter_->addWidget(projects_);
  splitter_->addWidget(tables_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 2);
  splitter_->setChildrenCollapsible(false);
  options_ = new OptionsPanel(options, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(splitter_, 1);
  layout->addWidget(options_);
}

}  // namespace klonar::generation::ui
