#include "framework/ui/TfmFilterDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "db/DataSet.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/UiServices.h"

namespace klonar::framework::ui {

TfmFilterDialog::TfmFilterDialog(TDBGridEh& grid, QWidget* parent) : QDialog(parent), grid_(grid) {
  setObjectName("fmFilter");
  setWindowTitle("Фильтр");
  field_ = new QComboBox(this);
  for (const GridColumn& c : grid.description().columns)
    if (c.titleButton) field_->addItem(qs(c.titleCaption), qs(c.fieldName));
  int at = field_->findData(qs(grid.currentFieldName()));
  if (at >= 0) field_->setCurrentIndex(at);
  condition_ = new QLineEdit(this);
  auto fill = [this] {
    const GridColumn* c = grid_.column(ss(field_->currentData().toString()));
    condition_->setText(c ? qs(c->filterText) : QString());
  };
  fill();
  connect(field_, &QComboBox::currentIndexChanged, this, fill);
  auto* form = new QFormLayout(this);
  form->addRow("Поле", field_);
  form->addRow("Условие", condition_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* apply = buttons->addButton("Применить", QDialogButtonBox::AcceptRole);
  QPushButton* clear = buttons->addButton("Очистить", QDialogButtonBox::ResetRole);
  buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
  apply->setDefault(true);
  connect(apply, &QPushButton::clicked, this, [this] {
    applyFilter();
    accept();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    clearFilter();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void TfmFilterDialog::applyFilter() {
  grid_.setColumnFilter(ss(field_->currentData().toString()), ss(condition_->text()));
  guarded(uiPrompter(), [&] { grid_.applyFilter(); });
}

void TfmFilterDialog::clearFilter() {
  grid_.clearFilters();
  guarded(uiPrompter(), [&] { grid_.applyFilter(); });
}

}  // namespace klonar::framework::ui
