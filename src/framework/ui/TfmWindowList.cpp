#include "framework/ui/TfmWindowList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"
#include "framework/ui/TMDIChild.h"

namespace klonar::framework::ui {

TfmWindowList::TfmWindowList(QMdiArea* frame, QWidget* parent) : QDialog(parent), frame_(frame) {
  setObjectName("fmWindowList");
  setWindowTitle("Окна программы");
  setModal(true);
  resize(560, 320);
  grid_ = new QTableWidget(0, 3, this);
  grid_->setHorizontalHeaderLabels({"№", "Название формы", "Заглавие формы"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* choose = new QPushButton("Выбрать", this);
  auto* cancel = new QPushButton("Отмена", this);
  auto* refresh = new QPushButton("Обновить", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh);
  buttons->addStretch();
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  connect(choose, &QPushButton::clicked, this, &TfmWindowList::choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(refresh, &QPushButton::clicked, this, &TfmWindowList::reread);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TfmWindowList::choose);
  reread();
}

void TfmWindowList::reread() {
  windows_.clear();
  grid_->setRowCount(0);
  if (!frame_) return;
  for (QMdiSubWindow* sub : frame_->subWindowList(QMdiArea::CreationOrder)) {
    int row = grid_->rowCount();
    grid_->insertRow(row);
    QWidget* w = sub->widget();
    auto* child = qobject_cast<TMDIChild*>(w);
    QString name = child ? qs(child->formName()) : (w ? w->objectName() : QString());
    grid_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    grid_->setItem(row, 1, new QTableWidgetItem(name));
    grid_->setItem(row, 2, new QTableWidgetItem(sub->windowTitle()));
    windows_.emplace_back(sub);
  }
  // The number and the form's name take the room their titles and texts need.
  grid_->resizeColumnToContents(0);
  grid_->resizeColumnToContents(1);
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
}

void TfmWindowList::choose() {
  int row = grid_->currentRow();
  if (row >= 0 && row < static_cast<int>(windows_.size()) && windows_[row]) {
    QMdiSubWindow* sub = windows_[row];
    if (sub->isMinimized()) sub->showNormal();
    frame_->setActiveSubWindow(sub);
  }
  accept();
}

}  // namespace klonar::framework::ui
