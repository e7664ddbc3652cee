#include "setup/wizard/SetupGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace klonar::setup::wizard {

SetupGrid::SetupGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("deBrows");
  setItemDelegate(new SetupGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  verticalHeader()->hide();
}

void SetupGrid::setGridModel(DataSetGridModel* model) {
  model_ = model;
  setModel(model);
  connect(model, &DataSetGridModel::currentRowMoved, this, [this](int row) {
    if (syncing_ || row < 0) return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
    viewport()->update();
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    db::DataSet& ds = model_->dataSet();
    if (ds.isActive() && ds.currentRow() >= 0) {
      syncing_ = true;
      setCurrentIndex(model_->index(ds.currentRow(), 0));
      syncing_ = false;
    }
  });
  db::DataSet& ds = model->dataSet();
  if (ds.isActive() && ds.currentRow() >= 0) {
    syncing_ = true;
    setCurrentIndex(model->index(ds.currentRow(), 0));
    syncing_ = false;
  }
}

void SetupGrid::setColumnColor(int column, QColor color) {
  colors_[column] = color;
}

QColor SetupGrid::columnColor(int column) const {
  auto it = colors_.find(column);
  return it == colors_.end() ? palette().color(QPalette::Base) : it->second;
}

void SetupGrid::setEditButton(int column) {
  editButtons_.insert(column);
}

QColor SetupGrid::cellBackground(const QModelIndex& index) const {
  bool currentRecord =
      model_ && model_->dataSet().isActive() && index.row() == model_->dataSet().currentRow();
  bool focusedCell = index == currentIndex() && hasFocus();
  return currentRecord && !focusedCell ? currentRowColor() : columnColor(index.column());
}

QRect SetupGrid::editButtonRect(const QRect& cell) {
  int w = std::min(cell.height(), 18);
  return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void SetupGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!syncing_ && model_ && current.isValid() && model_->dataSet().isActive() &&
      current.row() != model_->dataSet().currentRow()) {
    syncing_ = true;
    model_->dataSet().setRecNo(current.row() + 1);
    syncing_ = false;
  }
  viewport()->update();
}

void SetupGrid::moveToNextCell() {
  QModelIndex cur = currentIndex();
  if (!cur.isValid() || !model_) return;
  int column = cur.column() + 1, row = cur.row();
  if (column >= model_->columnCount()) {
    column = 0;
    row = std::min(row + 1, model_->rowCount() - 1);
  }
  setCurrentIndex(model_->index(row, column));
}

void SetupGrid::keyPressEvent(QKeyEvent* event) {
  bool tab = event->key() == Qt::Key_Tab;
  bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if ((tab || enter) && state() == QAbstractItemView::EditingState) {
    // The editor's own key: its delegate commits it and closes it (closeEditor goes on).
    event->accept();
    return;
  }
  if (tab || (enter && enterLikeTab_)) {
    emit confirmRequested();
    moveToNextCell();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void SetupGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  bool next = hint == QAbstractItemDelegate::EditNextItem ||
              (enterLikeTab_ && hint == QAbstractItemDelegate::SubmitModelCache);
  QTableView::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
  if (next) {
    emit confirmRequested();
    moveToNextCell();
  }
}

SetupGridDelegate::SetupGridDelegate(SetupGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void SetupGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  painter->fillRect(option.rect, grid_->cellBackground(index));
  QStyleOptionViewItem opt = option;
  opt.state &= ~QStyle::State_Selected;
  bool button = grid_->hasEditButton(index.column());
  if (button) opt.rect.setRight(SetupGrid::editButtonRect(option.rect).left() - 1);
  QStyledItemDelegate::paint(painter, opt, index);
  if (button) {
    QStyleOptionButton b;
    b.rect = SetupGrid::editButtonRect(option.rect);
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
  }
}

bool SetupGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (grid_->hasEditButton(index.column()) && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (SetupGrid::editButtonRect(option.rect).contains(mouse->position().toPoint())) {
      grid_->setCurrentIndex(index);
      emit grid_->editButtonClicked(index.row());
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace klonar::setup::wizard
