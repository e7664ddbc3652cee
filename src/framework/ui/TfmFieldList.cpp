#include "framework/ui/TfmFieldList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "framework/ui/QtText.h"

namespace klonar::framework::ui {

TfmFieldList::TfmFieldList(db::DataSet& ds, QWidget* parent) : QDialog(parent), ds_(ds) {
  setObjectName("fmFieldList");
  setWindowTitle("Список полей");
  setModal(true);
  resize(480, 400);
  grid_ = new QTableWidget(0, 3, this);
  grid_->setHorizontalHeaderLabels({"№", "Название поля", "Значение"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  physical_ = new QCheckBox("Физические названия", this);
  auto* refresh = new QPushButton("Обновить", this);
  auto* close = new QPushButton("Закрыть", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(physical_);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  connect(physical_, &QCheckBox::toggled, this, &TfmFieldList::reread);
  connect(refresh, &QPushButton::clicked, this, &TfmFieldList::reread);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  reread();
}

void TfmFieldList::reread() {
  grid_->setRowCount(ds_.fieldCount());
  for (int i = 0; i < ds_.fieldCount(); ++i) {
    const db::Field& f = ds_.field(i);
    std::string name = physical_->isChecked() || f.displayLabel.empty() ? f.name() : f.displayLabel;
    grid_->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
    grid_->setItem(i, 1, new QTableWidgetItem(qs(name)));
    grid_->setItem(i, 2, new QTableWidgetItem(ds_.isActive() ? qs(f.asText()) : QString()));
  }
}

}  // namespace klonar::framework::ui
