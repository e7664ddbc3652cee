#include "designer/ui/TfmAllModules_Setup.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "designer/ui/SetupTableGrid.h"
#include "framework/ErrorCatalogue.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmAllModules_Setup::TfmAllModules_Setup(db::Connection& metadata, SetupProjects& setup)
    : setup_(setup) {
  setWindowTitle("Модули");
  resize(sizeHint());
  ErrorDB().SQLConnect = &metadata;
  modules_ = std::make_unique<SetupTableGrid>(*this, "deModules", "Модули");
  files_ = std::make_unique<SetupTableGrid>(*this, "Файлы модуля");
  modules_->bind(metadata, SetupTable::Modules,
                 {C::shown("MODULEID", "ID", 6), C::shown("MODULENAME", "Название модуля", 32)},
                 {});
  modules_->discardNewRowWithout("MODULENAME");
  files_->bind(metadata, SetupTable::FilesModule,
               {C::shown("FILESMODULEID", "ID", 6), C::shown("SOURCEFULENAME", "Файл", 50),
                C::hidden("MODULEID")},
               {.module = &modules_->dataSet()});
  files_->discardNewRowWithout("SOURCEFULENAME");
  files_->setEditButton("SOURCEFULENAME", [this](const std::string& current) {
    return setup_.chooseSourceFile(framework::ui::uiPrompter(), framework::ui::uiFileSystem(),
                                   current);
  });
  // The window's own grid goes below the module grid.
  layout()->removeWidget(deBrows());
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->addWidget(modules_->grid());
  splitter_->addWidget(deBrows());
  splitter_->setChildrenCollapsible(false);
  layout()->addWidget(splitter_);
}

TfmAllModules_Setup::~TfmAllModules_Setup() = default;

void TfmAllModules_Setup::OpenData() {
  TfmChildEhBrows::OpenData();
  modules_->open();
  SetupTables::setScope(files_->dataSet(), 0, 0, currentModule());
  files_->open();
  modules_->followCurrentRow({"MODULEID"}, [this] {
    SetupTables::setScope(files_->dataSet(), 0, 0, currentModule());
    files_->reopen();
  });
}

std::int64_t TfmAllModules_Setup::currentModule() const {
  db::DataSet& ds = modules_->dataSet();
  if (!ds.isActive() || ds.isEmpty() || ds.field("MODULEID").isNull()) return 0;
  return ds.field("MODULEID").asInt();
}

void TfmAllModules_Setup::closing() {
  modules_->leave();
  files_->leave();
  modules_->saveState();
  TfmChildEhBrows::closing();
}

}  // namespace klonar::designer::ui
