#include "designer/ui/GroupIniPage.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "designer/ui/DBMemo.h"
#include "designer/ui/SetupTableGrid.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

GroupIniPage::GroupIniPage(framework::ui::TMDIChild& window, db::Connection& metadata,
                           const SetupRowSources& sources)
    : iniFiles_(std::make_unique<SetupTableGrid>(window, "deIniFiles", "Файлы инициализации")) {
  iniFiles_->bind(metadata, SetupTable::IniFiles,
                  {C::shown("INIFILENAME", "Название ini-файла", 40), C::hidden("INIFILESID", "ID"),
                   C::hidden("GROUPSETUPID"), C::hidden("PROJECTID"), C::hidden("FILESCRIPT")},
                  sources);
  memo_ = new DBMemo(iniFiles_->dataSet(), "FILESCRIPT");
  memo_->setAccessibleName("Шаблон ini-файла");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->addWidget(iniFiles_->grid());
  splitter_->addWidget(memo_);
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);
}

GroupIniPage::~GroupIniPage() {
  // The editor follows the grid's dataset: it goes first.
  delete memo_;
}

void GroupIniPage::open(std::int64_t projectId, std::int64_t groupId) {
  SetupTables::setScope(iniFiles_->dataSet(), projectId, groupId);
  iniFiles_->open();
}

void GroupIniPage::reopen(std::int64_t projectId, std::int64_t groupId) {
  SetupTables::setScope(iniFiles_->dataSet(), projectId, groupId);
  iniFiles_->reopen();
}

void GroupIniPage::leave() {
  iniFiles_->leave();
}

void GroupIniPage::saveState() {
  iniFiles_->saveState();
}

}  // namespace klonar::designer::ui
