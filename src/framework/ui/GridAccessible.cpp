#include "framework/ui/GridAccessible.h"

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace klonar::framework::ui {
namespace {

// One cell of a grid, or the header of one of its columns (row -1).
class GridCell : public QAccessibleInterface,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface {
 public:
  GridCell(QTableView* view, int row, int column)
      : view_(view),
        row_(row),
        column_(column),
        index_(row >= 0 && view->model() ? view->model()->index(row, column) : QModelIndex()) {}

  bool isValid() const override {
    return view_ && view_->model() && (header() || index_.isValid());
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return tableOf() ? tableOf()->window() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return tableOf(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override {
    return header() ? QAccessible::ColumnHeader : QAccessible::Cell;
  }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    QAbstractItemModel* m = view_->model();
    if (header())
      return t == QAccessible::Name ? m->headerData(column_, Qt::Horizontal).toString() : QString();
    if (t == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
    if (t != QAccessible::Name) return {};
    QString name = index_.data(Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    QRect r;
    QWidget* on = view_->viewport();
    if (header()) {
      QHeaderView* h = view_->horizontalHeader();
      r = QRect(h->sectionViewportPosition(column_), 0, h->sectionSize(column_), h->height());
      on = h->viewport();
    } else {
      r = view_->visualRect(index_);
    }
    return QRect(on->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    if (header()) return s;
    QRect shown = view_->viewport()->rect();
    QRect at = view_->visualRect(index_);
    s.invisible = !shown.intersects(at);
    s.offscreen = s.invisible;
    s.selectable = true;
    s.focusable = true;
    s.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index_);
    s.focused = view_->hasFocus() && view_->currentIndex() == QModelIndex(index_);
    Qt::ItemFlags f = index_.flags();
    s.editable = f.testFlag(Qt::ItemIsEditable);
    if (f.testFlag(Qt::ItemIsUserCheckable)) {
      s.checkable = true;
      s.checked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // As a cell of the table.
  bool isSelected() const override { return state().selected; }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    GridAccessible* t = tableOf();
    if (header() || !t) return {};
    return {t->cell(-1, column_)};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override {
    GridAccessible* t = tableOf();
    return t ? static_cast<int>(t->shownColumns().indexOf(column_)) : -1;
  }
  int rowIndex() const override { return header() ? -1 : index_.row(); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return tableOf(); }

  // Cells are made current (the cursor follows) and check boxes ticked.
  QStringList actionNames() const override {
    if (!isValid() || header()) return {};
    QStringList names{setFocusAction()};
    if (index_.flags().testFlag(Qt::ItemIsUserCheckable)) names << toggleAction();
    return names;
  }
  void doAction(const QString& name) override {
    if (!isValid() || header()) return;
    if (name == setFocusAction()) {
      view_->setFocus();
      view_->setCurrentIndex(index_);
    } else if (name == toggleAction()) {
      view_->setCurrentIndex(index_);
      bool on = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
      view_->model()->setData(index_, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool header() const { return row_ < 0; }
  GridAccessible* tableOf() const {
    return view_ ? dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(view_))
                 : nullptr;
  }

  QPointer<QTableView> view_;
  int row_;
  int column_;
  QPersistentModelIndex index_;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("klonar::framework::ui::GridView")) return nullptr;
  auto* view = qobject_cast<QTableView*>(object);
  return view ? new GridAccessible(view) : nullptr;
}

}  // namespace

GridAccessible::GridAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
  forgetCells();
}

void GridAccessible::installFactory() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(gridFactory);
}

QTableView* GridAccessible::view() const {
  return qobject_cast<QTableView*>(object());
}

QList<int> GridAccessible::shownColumns() const {
  QList<int> out;
  QTableView* v = view();
  if (!v || !v->model()) return out;
  QHeaderView* h = v->horizontalHeader();
  for (int visual = 0; visual < h->count(); ++visual) {
    int logical = h->logicalIndex(visual);
    if (logical >= 0 && !h->isSectionHidden(logical)) out.push_back(logical);
  }
  return out;
}

int GridAccessible::childIndex(const QTableView* view, const QModelIndex& cell) {
  if (!view || !cell.isValid()) return -1;
  QHeaderView* h = view->horizontalHeader();
  if (h->isSectionHidden(cell.column())) return -1;
  int shown = 0, position = -1;
  for (int visual = 0; visual < h->count(); ++visual) {
    int logical = h->logicalIndex(visual);
    if (logical < 0 || h->isSectionHidden(logical)) continue;
    if (logical == cell.column()) position = shown;
    ++shown;
  }
  return position < 0 ? -1 : shown + cell.row() * shown + position;
}

QAccessibleInterface* GridAccessible::cell(int row, int logicalColumn) const {
  auto key = std::make_pair(row, logicalColumn);
  if (auto it = cells_.find(key); it != cells_.end())
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second)) return known;
  auto* made = new GridCell(view(), row, logicalColumn);
  cells_[key] = QAccessible::registerAccessibleInterface(made);
  return made;
}

void GridAccessible::forgetCells() {
  for (const auto& [key, id] : cells_)
    QAccessible::deleteAccessibleInterface(id);
  cells_.clear();
}

int GridAccessible::columnCount() const {
  return static_cast<int>(shownColumns().size());
}

int GridAccessible::rowCount() const {
  QTableView* v = view();
  return v && v->model() ? v->model()->rowCount() : 0;
}

int GridAccessible::childCount() const {
  int columns = columnCount();
  return columns + rowCount() * columns;
}

QAccessibleInterface* GridAccessible::child(int index) const {
  QList<int> columns = shownColumns();
  int n = static_cast<int>(columns.size());
  if (index < 0 || n == 0 || index >= n + rowCount() * n) return nullptr;
  if (index < n) return cell(-1, columns[index]);
  index -= n;
  return cell(index / n, columns[index % n]);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const QAccessibleTableCellInterface* c =
      child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
  if (!c || child->parent() != this) return -1;
  int n = columnCount();
  if (c->columnIndex() < 0) return -1;
  return c->rowIndex() < 0 ? c->columnIndex() : n + c->rowIndex() * n + c->columnIndex();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
  QTableView* v = view();
  if (!v) return nullptr;
  QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
  return at.isValid() && !v->isColumnHidden(at.column()) ? cell(at.row(), at.column()) : nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const {
  QTableView* v = view();
  if (!v || !v->hasFocus() || !v->currentIndex().isValid()) return nullptr;
  QModelIndex cur = v->currentIndex();
  return v->isColumnHidden(cur.column()) ? nullptr : cell(cur.row(), cur.column());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
  QList<int> columns = shownColumns();
  if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size()) return nullptr;
  return cell(row, columns[column]);
}

int GridAccessible::selectedCellCount() const {
  return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> out;
  QTableView* v = view();
  if (!v || !v->selectionModel()) return out;
  for (const QModelIndex& i : v->selectionModel()->selectedIndexes())
    if (!v->isColumnHidden(i.column())) out.push_back(cell(i.row(), i.column()));
  return out;
}

QString GridAccessible::columnDescription(int column) const {
  QList<int> columns = shownColumns();
  if (column < 0 || column >= columns.size()) return {};
  return view()->model()->headerData(columns[column], Qt::Horizontal).toString();
}

QString GridAccessible::rowDescription(int row) const {
  QTableView* v = view();
  return v && v->model() ? v->model()->headerData(row, Qt::Vertical).toString() : QString();
}

int GridAccessible::selectedRowCount() const {
  return static_cast<int>(selectedRows().size());
}

QList<int> GridAccessible::selectedRows() const {
  QList<int> out;
  QTableView* v = view();
  if (!v || !v->selectionModel()) return out;
  for (const QModelIndex& i : v->selectionModel()->selectedRows())
    out.push_back(i.row());
  return out;
}

bool GridAccessible::isRowSelected(int row) const {
  QTableView* v = view();
  return v && v->selectionModel() && v->selectionModel()->isRowSelected(row, QModelIndex());
}

bool GridAccessible::selectRow(int row) {
  QTableView* v = view();
  if (!v || !v->model() || row < 0 || row >= rowCount()) return false;
  v->selectRow(row);
  return true;
}

bool GridAccessible::unselectRow(int row) {
  QTableView* v = view();
  if (!v || !v->selectionModel() || row < 0 || row >= rowCount()) return false;
  QModelIndex first = v->model()->index(row, 0);
  v->selectionModel()->select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  return true;
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
  // Rows came, went or were read again: cells are made anew as they are asked for.
  forgetCells();
}

}  // namespace klonar::framework::ui
