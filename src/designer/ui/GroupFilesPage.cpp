#include "designer/ui/GroupFilesPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Text.h"
#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "designer/ui/LookupList.h"
#include "designer/ui/SetupTableGrid.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

GroupFilesPage::GroupFilesPage(framework::ui::TMDIChild& window, db::Connection& metadata,
                               SetupProjects& setup, const SetupRowSources& sources)
    : setup_(setup),
      fileTypes_(std::make_unique<LookupList>(metadata, SetupTable::TypeDirInst, "TYPENAME")),
      dirTypes_(std::make_unique<LookupList>(metadata, SetupTable::TypeDirInst, "TYPENAME")),
      copyFiles_(std::make_unique<SetupTableGrid>(window, "deCopyFiles", "Копируемые файлы")),
      directories_(std::make_unique<SetupTableGrid>(window, "deDirInst", "Каталоги установки")) {
  copyFiles_->bind(
      metadata, SetupTable::CopyFiles,
      {C::hidden("COPYFILESID", "ID"), C::lookup("Тип", *fileTypes_, "TYPEDIRINSTID", 13),
       C::shown("SOURCEFILENAME", "Файл", 36), C::shown("WRITEFILETO", "Записать в", 24),
       C::hidden("TYPEDIRINSTID"), C::hidden("GROUPSETUPID"), C::hidden("PROJECTID")},
      sources);
  copyFiles_->setHint("TYPENAME", "Тип - файл или каталог");
  copyFiles_->setEditButton("SOURCEFILENAME",
                            [this](const std::string& current) { return chooseSource(current); });
  directories_->bind(
      metadata, SetupTable::DirectoryInst,
      {C::hidden("TYPEDIRINSTID", "ID типа инсталляции"),
       C::shown("VALUENAME", "Название переменной", 16),
       C::shown("LABELNAMEDIR", "Название метки", 18),
       C::shown("DIRECTORYNAME", "Название каталога или файла", 22),
       C::lookup("Тип исталляции", *dirTypes_, "TYPEDIRINSTID", 13), C::hidden("PROJECTID")},
      sources);
  tabs_ = new QTabWidget(this);
  tabs_->setTabPosition(QTabWidget::East);
  tabs_->addTab(copyFiles_->grid(), "Копируемые файлы");
  tabs_->addTab(directories_->grid(), "Каталоги установки");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
}

GroupFilesPage::~GroupFilesPage() = default;

void GroupFilesPage::open(std::int64_t projectId, std::int64_t groupId) {
  fileTypes_->reopen();
  dirTypes_->reopen();
  SetupTables::setScope(copyFiles_->dataSet(), projectId, groupId);
  SetupTables::setScope(directories_->dataSet(), projectId);
  copyFiles_->open();
  directories_->open();
}

void GroupFilesPage::reopen(std::int64_t projectId, std::int64_t groupId) {
  SetupTables::setScope(copyFiles_->dataSet(), projectId, groupId);
  SetupTables::setScope(directories_->dataSet(), projectId);
  copyFiles_->reopen();
  directories_->reopen();
}

void GroupFilesPage::leave() {
  copyFiles_->leave();
  directories_->leave();
}

void GroupFilesPage::saveState() {
  copyFiles_->saveState();
  directories_->saveState();
}

std::optional<std::string> GroupFilesPage::chooseSource(const std::string& current) const {
  int type = fileTypes_->current();
  bool file =
      type >= 0 && text::trim(fileTypes_->rows().field("ISFILE").asText()) == std::string("Y");
  if (file)
    return setup_.chooseSourceFile(framework::ui::uiPrompter(), framework::ui::uiFileSystem(),
                                   current);
  return setup_.chooseSourceFolder(framework::ui::uiPrompter(), current);
}

}  // namespace klonar::designer::ui
