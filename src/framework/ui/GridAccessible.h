#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <map>
#include <utility>

class QHeaderView;
class QModelIndex;
class QTableView;

namespace klonar::framework::ui {

// What a screen reader is told of a program grid: a table of the columns the grid shows, in
// the order it shows them, each cell named by its text (a check-box cell by "Да" or "Нет");
// the columns it hides (the keys, PROJECTID, PROCGENNAME...) are not there at all. Qt's own
// table interface would count every column of the model.
//
// Children: the column headers of the shown columns, then the cells row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(QTableView* view);
  ~GridAccessible() override;

  // Makes the grids' interfaces (QAccessible::installFactory); done once, by the grid.
  static void installFactory();
  // The child number of a cell of the view as this interface counts children; -1 for a
  // cell of a hidden column.
  static int childIndex(const QTableView* view, const QModelIndex& cell);

  QAccessible::Role role() const override { return QAccessible::Table; }
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override;
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override;
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  QTableView* view() const;
  // The model columns shown, in the order shown.
  QList<int> shownColumns() const;
  // The interface of a cell (row -1: the column's header), made once and kept until the
  // rows change.
  QAccessibleInterface* cell(int row, int logicalColumn) const;

 private:
  void forgetCells();
  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

}  // namespace klonar::framework::ui
