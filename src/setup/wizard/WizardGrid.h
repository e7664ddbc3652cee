#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace klonar::db {
class DataSet;
}
namespace klonar::framework::ui {
class DataSetModel;
}

namespace klonar::setup::wizard {

// The grids of the setup pages (deBrows): a table view over chosen fields of a dataset
// that keeps the view's current row and the dataset's cursor together, paints the current
// record's row aqua (deBrowsDrawColumnCell), gives the columns their background colours
// and, for the columns asked for, an edit button that is always visible.
class WizardGrid : public QTableView {
  Q_OBJECT

 public:
  struct Column {
    std::string field;
    QString title;
    bool readOnly = false;
    bool checkBox = false;  // a Boolean field shown as a check box, stored at once
  };

  explicit WizardGrid(QWidget* parent = nullptr);

  // Shows these fields of the dataset, which must outlive the grid. Editing a text cell
  // puts the dataset into edit state at that row and leaves the change pending (the page
  // stores it); a tick is stored at once; a cell's tip shows its whole text.
  void bind(db::DataSet& dataSet, std::vector<Column> columns);
  framework::ui::DataSetModel* gridModel() const { return model_; }
  // A column's background (the current-row colour is painted over it).
  void setColumnColor(int column, QColor color);
  // The column gets an edit button at its right edge; clicking it emits editButtonClicked.
  void setEditButton(int column);
  // Enter moves to the next cell as Tab does; both emit confirmRequested first.
  void setEnterMovesLikeTab(bool on) { enterLikeTab_ = on; }

  // The colour a cell is painted on: aqua for every cell of the current record's row except
  // the focused cell while the grid has the input focus; else the column's colour.
  QColor cellBackground(const QModelIndex& index) const;
  // The edit button's rectangle inside a cell's rectangle.
  static QRect editButtonRect(const QRect& cell);
  QColor columnColor(int column) const;
  bool hasEditButton(int column) const { return editButtons_.count(column) > 0; }

  static QColor currentRowColor() { return QColor(0, 255, 255); }

 signals:
  void editButtonClicked(int row);
  // Tab or Enter was pressed on the current cell (after an open editor was committed).
  void confirmRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void moveToNextCell();
  // The dataset's current row, -1 without one.
  int currentRecord() const;
  void followCursor(int row);
  framework::ui::DataSetModel* model_ = nullptr;
  std::map<int, QColor> colors_;
  std::set<int> editButtons_;
  bool enterLikeTab_ = false;
  bool syncing_ = false;
};

// Paints a WizardGrid's cells on their background and draws the edit buttons.
class WizardGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit WizardGridDelegate(WizardGrid* grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  WizardGrid* grid_;
};

}  // namespace klonar::setup::wizard
