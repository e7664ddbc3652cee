#include "designer/ui/TfmGroup_Setup.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "designer/ui/DBCheckBox.h"
#include "designer/ui/GroupFilesPage.h"
#include "designer/ui/GroupIniPage.h"
#include "designer/ui/GroupMenuPage.h"
#include "designer/ui/SetupTableGrid.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmGroup_Setup::TfmGroup_Setup(db::Connection& metadata, SetupProjects& setup)
    : metadata_(metadata), setup_(setup) {
  setWindowTitle("Группы установок");
  resize(sizeHint());
  groups_ = std::make_unique<SetupTableGrid>(*this, "deGroups", "Группы установки");
  SetupRowSources sources{.selectedProject = [this] { return projectId_; },
                          .group = &groups_->dataSet()};
  groups_->bind(metadata, SetupTable::GroupSetup,
                {C::hidden("GROUPSETUPID", "ID"), C::shown("GROUPSETUPNAME", "Название группы", 24),
                 C::hidden("TYPYCALSETUP"), C::hidden("MINIMALSETUP"), C::hidden("PROJECTID")},
                sources);
  cbTypical_ = new DBCheckBox("Типичная установка", groups_->dataSet(), "TYPYCALSETUP");
  cbMinimal_ = new DBCheckBox("Минимальная установка", groups_->dataSet(), "MINIMALSETUP");
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 4);
  leftLayout->addWidget(groups_->grid());
  leftLayout->addWidget(cbTypical_);
  leftLayout->addWidget(cbMinimal_);

  files_ = new GroupFilesPage(*this, metadata, setup, sources);
  menu_ = new GroupMenuPage(*this, metadata, sources);
  ini_ = new GroupIniPage(*this, metadata, sources);
  pcMain_ = new QTabWidget;
  pcMain_->addTab(files_, "Копируемые файлы");
  pcMain_->addTab(menu_, "Меню");
  pcMain_->addTab(ini_, "Файлы инициализации");

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(left);
  splitter->addWidget(pcMain_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({280, 700});
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
}

TfmGroup_Setup::~TfmGroup_Setup() {
  // The pages and boxes follow the group list; they go before it.
  delete cbTypical_;
  delete cbMinimal_;
  delete pcMain_;
}

void TfmGroup_Setup::OpenData() {
  TMDIChild::OpenData();
  projectId_ = setup_.selectedProjectId();
  SetupTables::setScope(groups_->dataSet(), projectId_);
  groups_->open();
  files_->open(projectId_, currentGroup());
  menu_->open(projectId_, currentGroup());
  ini_->open(projectId_, currentGroup());
  groups_->followCurrentRow({"PROJECTID", "GROUPSETUPID"}, [this] { groupChanged(); });
}

std::int64_t TfmGroup_Setup::currentGroup() const {
  db::DataSet& ds = groups_->dataSet();
  if (!ds.isActive() || ds.isEmpty() || ds.field("GROUPSETUPID").isNull()) return 0;
  return ds.field("GROUPSETUPID").asInt();
}

void TfmGroup_Setup::groupChanged() {
  for (GroupPage* page : {static_cast<GroupPage*>(files_), static_cast<GroupPage*>(menu_),
                          static_cast<GroupPage*>(ini_)})
    page->reopen(projectId_, currentGroup());
}

void TfmGroup_Setup::closing() {
  groups_->leave();
  for (GroupPage* page : {static_cast<GroupPage*>(files_), static_cast<GroupPage*>(menu_),
                          static_cast<GroupPage*>(ini_)}) {
    page->leave();
    page->saveState();
  }
  groups_->saveState();
}

}  // namespace klonar::designer::ui
