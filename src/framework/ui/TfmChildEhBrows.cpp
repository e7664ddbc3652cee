#include "framework/ui/TfmChildEhBrows.h"

#include <QVBoxLayout>

#include "db/DataSet.h"
#include "framework/GridStateStore.h"
#include "framework/QueryOrder.h"
#include "framework/ui/GridMenu.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

TfmChildEhBrows::TfmChildEhBrows(QWidget* parent)
    : TMDIChild(parent),
      iqBrows_(std::make_unique<db::DataSet>()),
      order_(std::make_unique<QueryOrder>(uiPrompter())) {
  setWindowTitle("Просмотр");
  resize(640, 400);
  deBrows_ = new TDBGridEh(this);
  deBrows_->dataSetName = "iqBrows";
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(deBrows_);
  order_->ClrOrder = false;
  order_->RefreshParams = true;
  deBrows_->sortFilter = order_.get();
  if (SettingsStore* store = uiSettingsStore())
    saver_ = std::make_unique<GridStateStore>(*store, uiProgramName());
  deBrows_->stateSaver = saver_.get();
  GridMenu::attach(*deBrows_);
  setBrowseDataSet(iqBrows_.get());
  bindDataSet(*iqBrows_);
}

TfmChildEhBrows::~TfmChildEhBrows() {
  deBrows_->setDataSet(nullptr);
}

void TfmChildEhBrows::setBrowseDataSet(db::DataSet* ds) {
  deBrows_->setDataSet(ds);
}

db::DataSet* TfmChildEhBrows::browseDataSet() const {
  return deBrows_->dataSet();
}

void TfmChildEhBrows::OpenData() {
  TMDIChild::OpenData();
}

void TfmChildEhBrows::openGrid() {
  deBrows_->setOwnerClassName(formClassName());
  // The grid's columns come from the dataset's fields: it is open before the state is
  // restored, and the sort-and-filter component then opens it with the rewritten statement.
  if (db::DataSet* ds = browseDataSet(); ds && !ds->isActive() && !ds->commandText().empty())
    ds->open();
  if (saver_) {
    saver_->restore(deBrows_->description());
    deBrows_->applyDescription();
  }
  GridDescription& d = deBrows_->description();
  order_->DBGridEh = &d;
  if (d.dataSet && !d.dataSet->commandText().empty()) order_->apply();
}

void TfmChildEhBrows::closing() {
  if (saver_) saver_->saveAtClose(deBrows_->description());
}

}  // namespace klonar::framework::ui
