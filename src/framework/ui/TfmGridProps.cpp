#include "framework/ui/TfmGridProps.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

TfmGridProps::TfmGridProps(const GridDescription& grid, QWidget* parent)
    : QDialog(parent), grid_(grid) {
  setObjectName("fmGridProps");
  setWindowTitle("Свойства таблицы");
  resize(520, 420);
  auto* form = new QFormLayout;
  auto spin = [&](int v) {
    auto* s = new QSpinBox(this);
    s->setRange(0, 99);
    s->setValue(v);
    return s;
  };
  rowLines_ = spin(grid.rowLines);
  frozen_ = spin(grid.frozenCols);
  footer_ = spin(grid.footerRowCount);
  form->addRow("Строк в записи", rowLines_);
  form->addRow("Закреплённых колонок", frozen_);
  form->addRow("Строк итогов", footer_);
  auto check = [&](const char* t, bool v) {
    auto* c = new QCheckBox(t, this);
    c->setChecked(v);
    return c;
  };
  sumList_ = check("Подсчёт итогов", grid.sumListActive);
  autoFit_ = check("Подгонять ширину колонок", grid.autoFitColWidths);
  filterRow_ = check("Строка фильтра", grid.filterRowVisible);
  filterServer_ = check("Фильтровать на сервере", grid.filterServerRun);
  columns_ = new QTableWidget(static_cast<int>(grid.columns.size()), 4, this);
  columns_->setHorizontalHeaderLabels({"Поле", "Заголовок", "Ширина", "Видимая"});
  columns_->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < static_cast<int>(grid.columns.size()); ++i) {
    const GridColumn& c = grid.columns[i];
    auto* field = new QTableWidgetItem(qs(c.fieldName));
    field->setFlags(field->flags() & ~Qt::ItemIsEditable);
    columns_->setItem(i, 0, field);
    columns_->setItem(i, 1, new QTableWidgetItem(qs(c.titleCaption)));
    columns_->setItem(i, 2, new QTableWidgetItem(QString::number(c.width)));
    auto* vis = new QTableWidgetItem;
    vis->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    vis->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
    columns_->setItem(i, 3, vis);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  for (QCheckBox* c : {sumList_, autoFit_, filterRow_, filterServer_})
    layout->addWidget(c);
  layout->addWidget(columns_, 1);
  layout->addWidget(buttons);
}

GridDescription TfmGridProps::result() const {
  GridDescription g = grid_;
  g.rowLines = rowLines_->value();
  g.frozenCols = frozen_->value();
  g.footerRowCount = footer_->value();
  g.sumListActive = sumList_->isChecked();
  g.autoFitColWidths = autoFit_->isChecked();
  g.filterRowVisible = filterRow_->isChecked();
  g.filterServerRun = filterServer_->isChecked();
  for (int i = 0; i < static_cast<int>(g.columns.size()); ++i) {
    GridColumn& c = g.columns[i];
    std::string caption = ss(columns_->item(i, 1)->text());
    if (caption != c.titleCaption) {
      c.titleCaption = caption;
      c.ownCaption = true;
    }
    bool ok = false;
    int w = columns_->item(i, 2)->text().toInt(&ok);
    if (ok && w >= 10) c.width = w;
    c.visible = columns_->item(i, 3)->checkState() == Qt::Checked;
  }
  return g;
}

}  // namespace klonar::framework::ui
