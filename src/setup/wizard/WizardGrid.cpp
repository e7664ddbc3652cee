#include "setup/wizard/WizardGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "db/DataSet.h"
#include "framework/ui/DataSetModel.h"

namespace klonar::setup::wizard {

WizardGrid::WizardGrid(QWidget* parent) : QTableView(parent) {
  setObjectName("deBrows");
  setItemDelegate(new WizardGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  verticalHeader()->hide();
}

void WizardGrid::bind(db::DataSet& dataSet, std::vector<Column> columns) {
  model_ = new framework::ui::DataSetModel(this);
  std::vector<std::string> fields;
  QStringList titles;
  for (const Column& c : columns) {
    fields.push_back(c.field);
    titles << c.title;
    if (c.readOnly) model_->setReadOnlyField(c.field);
    if (c.checkBox) model_->setCheckBoxField(c.field);
  }
  model_->setColumns(std::move(fields));
  model_->titleOf = [titles](int column) { return titles.value(column); };
  model_->setPostChecks(true);
  model_->setTextTips(true);
  model_->setDataSet(&dataSet);
  setModel(model_);
  connect(model_, &framework::ui::DataSetModel::cursorRowChanged, this, [this](int row) {
    if (syncing_ || row < 0) return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
    viewport()->update();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { followCursor(currentRecord()); });
  followCursor(currentRecord());
}

int WizardGrid::currentRecord() const {
  db::DataSet* ds = model_ ? model_->dataSet() : nullptr;
  return ds && ds->isActive() ? ds->currentRow() : -1;
}

void WizardGrid::followCursor(int row) {
  if (row < 0) return;
  syncing_ = true;
  setCurrentIndex(model_->index(row, 0));
  syncing_ = false;
}

void WizardGrid::setColumnColor(int column, QColor color) {
  colors_[column] = color;
}

QColor WizardGrid::columnColor(int column) const {
  auto it = colors_.find(column);
  return it == colors_.end() ? palette().color(QPalette::Base) : it->second;
}

void WizardGrid::setEditButton(int column) {
  editButtons_.insert(column);
}

QColor WizardGrid::cellBackground(const QModelIndex& index) const {
  bool current = currentRecord() >= 0 && index.row() == currentRecord();
  bool focusedCell = index == currentIndex() && hasFocus();
  return current && !focusedCell ? currentRowColor() : columnColor(index.column());
}

QRect WizardGrid::editButtonRect(const QRect& cell) {
  int w = std::min(cell.height(), 18);
  return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void WizardGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!syncing_ && current.isValid() && currentRecord() >= 0 && current.row() != currentRecord()) {
    syncing_ = true;
    model_->dataSet()->setRecNo(current.row() + 1);
    syncing_ = false;
  }
  viewport()->update();
}

void WizardGrid::moveToNextCell() {
  QModelIndex cur = currentIndex();
  if (!cur.isValid() || !model_) return;
  int column = cur.column() + 1, row = cur.row();
  if (column >= model_->columnCount()) {
    column = 0;
    row = std::min(row + 1, model_->rowCount() - 1);
  }
  setCurrentIndex(model_->index(row, column));
}

void WizardGrid::keyPressEvent(QKeyEvent* event) {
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

void WizardGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  bool next = hint == QAbstractItemDelegate::EditNextItem ||
              (enterLikeTab_ && hint == QAbstractItemDelegate::SubmitModelCache);
  QTableView::closeEditor(editor, next ? QAbstractItemDelegate::NoHint : hint);
  if (next) {
    emit confirmRequested();
    moveToNextCell();
  }
}

WizardGridDelegate::WizardGridDelegate(WizardGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void WizardGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  painter->fillRect(option.rect, grid_->cellBackground(index));
  QStyleOptionViewItem opt = option;
  opt.state &= ~QStyle::State_Selected;
  bool button = grid_->hasEditButton(index.column());
  if (button) opt.rect.setRight(WizardGrid::editButtonRect(option.rect).left() - 1);
  QStyledItemDelegate::paint(painter, opt, index);
  if (button) {
    QStyleOptionButton b;
    b.rect = WizardGrid::editButtonRect(option.rect);
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
  }
}

bool WizardGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (grid_->hasEditButton(index.column()) && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (WizardGrid::editButtonRect(option.rect).contains(mouse->position().toPoint())) {
      grid_->setCurrentIndex(index);
      emit grid_->editButtonClicked(index.row());
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace klonar::setup::wizard
