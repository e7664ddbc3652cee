#include "designer/ui/GroupMenuPage.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "designer/ui/SetupTableGrid.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

GroupMenuPage::GroupMenuPage(framework::ui::TMDIChild& window, db::Connection& metadata,
                             const SetupRowSources& sources)
    : folders_(std::make_unique<SetupTableGrid>(window, "deFoldersMenu", "Папки меню")),
      shortcuts_(std::make_unique<SetupTableGrid>(window, "deShutCuts", "Ярлыки")) {
  folders_->bind(metadata, SetupTable::FoldersMenu,
                 {C::shown("FOLDERVALUENAME", "Название", 18), C::shown("FOLDERNAME", "Путь", 36),
                  C::hidden("GROUPSETUPID"), C::hidden("PROJECTID")},
                 sources);
  shortcuts_->bind(metadata, SetupTable::Shortcuts,
                   {C::hidden("SHUTCUTID", "ID"), C::shown("SHUTCUTNAME", "Название пункта", 30),
                    C::shown("SHUTCUTRUNFILE", "Название файла", 30), C::hidden("GROUPSETUPID"),
                    C::hidden("PROJECTID")},
                   sources);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->addWidget(folders_->grid());
  splitter_->addWidget(shortcuts_->grid());
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);
}

GroupMenuPage::~GroupMenuPage() = default;

void GroupMenuPage::open(std::int64_t projectId, std::int64_t groupId) {
  SetupTables::setScope(folders_->dataSet(), projectId, groupId);
  SetupTables::setScope(shortcuts_->dataSet(), projectId, groupId);
  folders_->open();
  shortcuts_->open();
}

void GroupMenuPage::reopen(std::int64_t projectId, std::int64_t groupId) {
  SetupTables::setScope(folders_->dataSet(), projectId, groupId);
  SetupTables::setScope(shortcuts_->dataSet(), projectId, groupId);
  folders_->reopen();
  shortcuts_->reopen();
}

void GroupMenuPage::leave() {
  folders_->leave();
  shortcuts_->leave();
}

void GroupMenuPage::saveState() {
  folders_->saveState();
  shortcuts_->saveState();
}

}  // namespace klonar::designer::ui
