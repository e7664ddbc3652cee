#pragma once

#include <QTableView>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/GridDescription.h"

namespace klonar::db {
class DataSet;
}

namespace klonar::framework {
class QueryOrder;
class GridStateStore;
}  // namespace klonar::framework

namespace klonar::framework::ui {

class DataSetModel;
class GridFooter;
class GridHeader;
class GridView;

// The program's data grid: a table view over a core DataSet (through DataSetModel) with
// multi-line titles whose sort markers drive the bound sort-and-filter component, an
// optional filter row under the titles, footer rows, check-box columns for "Y"/"N" fields,
// incremental search mode, the current-row colour, multi-select and the edit actions cut,
// copy, paste, delete and select all.
//
// The grid keeps its columns as the grid services see them (GridDescription): titles,
// widths, visibility, sort markers and filter texts, by field name, so that they survive
// the dataset being reopened by a new statement. The dataset must outlive the grid or be
// unset.
class TDBGridEh : public QWidget {
  Q_OBJECT

 public:
  enum EditAction { kCut = 1, kCopy = 2, kPaste = 4, kDelete = 8, kSelectAll = 16 };
  enum class FooterKind { None, Count, Sum, Text };

  explicit TDBGridEh(QWidget* parent = nullptr);
  ~TDBGridEh() override;

  void setDataSet(db::DataSet* ds);
  db::DataSet* dataSet() const { return ds_; }
  // The dataset's name as the errors of the grid show it ("iqBrows").
  std::string dataSetName;

  QTableView* view() const;
  GridHeader* header() const { return header_; }
  DataSetModel* model() const { return model_; }
  GridFooter* footer() const { return footer_; }

  // The grid as the grid services see it, read from the view first: columns in the order
  // shown with their widths, visibility, captions, markers and filters.
  GridDescription& description();
  // Shows what the description says (after a state restore or the properties dialog).
  void applyDescription();
  void setOwnerClassName(std::string name) { desc_.ownerClassName = std::move(name); }

  // A column's own caption (stored with the grid state) instead of the field's label.
  void setColumnCaption(const std::string& field, const std::string& caption);
  // A check-box column (DataSetModel::setCheckBoxField).
  void setCheckBoxField(const std::string& field, std::string checked = "Y",
                        std::string unchecked = "N", bool nullPartial = false);
  void setFilterRowVisible(bool visible);
  bool filterRowVisible() const { return desc_.filterRowVisible; }
  void setFooterRowCount(int rows);
  // What a footer cell of a column shows in the first footer row: the number of records,
  // the sum of the column, or a fixed text.
  void setFooter(const std::string& field, FooterKind kind, std::string text = {});
  QString footerText(int row, int logical) const;
  void setAutoFitColWidths(bool on);

  // Edit actions the grid offers (EditAction flags; all by default) and whether one can
  // run now: copy and select all need rows; cut, paste and delete also a dataset that can
  // be modified, outside search mode.
  int editActions = kCut | kCopy | kPaste | kDelete | kSelectAll;
  bool canEdit(EditAction action) const;
  void cutSelection();
  void copySelection();
  void pasteClipboard();
  // Whole selected rows are deleted after the question "Удалить выделенные записи?";
  // selected cells are emptied.
  void deleteSelection();
  void selectAllRows();

  // Incremental search: the grid is read-only and typing finds the first row whose value
  // in the current column begins with the typed text (letter case ignored).
  void setSearchMode(bool on);
  bool searchMode() const { return searchMode_; }
  const QString& searchText() const { return searchText_; }
  // One typed text in search mode (what a key press adds); returns whether a row matched.
  bool searchType(const QString& typed);

  // The sort-and-filter component bound to this grid (set by its window); null: none.
  QueryOrder* sortFilter = nullptr;
  // The grid-state saver bound to this grid (set by its window); null: none.
  GridStateStore* stateSaver = nullptr;
  // Fires when the properties dialog ("Свойства таблицы") closed with OK.
  std::function<void()> onSetProp;
  // The grid sorts (filters) itself instead of asking the server.
  bool sortLocal = false;
  bool filterLocal = false;
  // A title click: without `add` the column becomes the only sorted one (a click on the
  // only sorted column turns its arrow); with `add` (Ctrl) it joins the sorted columns or
  // turns its arrow. Then the sort request goes to the bound component.
  void clickTitle(int logical, bool add);
  void clickTitle(const std::string& field, bool add);
  void setColumnFilter(const std::string& field, const std::string& filterText);
  void clearFilters();
  // The grid's sort request: refused with the local-mode error when the grid sorts
  // locally, else the bound component applies the markers and filters.
  void applySort();
  void applyFilter();

  // The cell editor: commitEdit gives its text to the dataset and closes it (false, with
  // the refusal reported and the editor left open, when the field cannot take the text;
  // true when no editor is open); cancelEdit closes it dropping the text. The dataset
  // actions call them before they act.
  bool commitEdit();
  void cancelEdit();

  // The current cell, the dataset's cursor and the row marker are always on the same row:
  // the grid follows the cursor, and a new row (insert or append) gets the current cell in
  // its first editable column.
  // The model column of the current cell, its field name ("" without one).
  int currentColumn() const;
  // The first visible column, in the order shown, whose cells can be edited (else the first
  // visible one; -1 without any).
  int firstEditableColumn() const;
  std::string currentFieldName() const;
  const GridColumn* column(const std::string& field) const;

  // The selected part of the grid: rows ascending and model columns in the order shown;
  // without a selection every row and every visible column.
  struct Block {
    std::vector<int> rows;
    std::vector<int> columns;
  };
  Block selectedBlock() const;
  // The model columns shown, in the order shown, and a column's width on the screen.
  std::vector<int> visibleColumns() const;
  int columnWidth(int logical) const;
  // The text of a cell as shown (the raw value for check-box columns).
  QString cellText(int row, int logical) const;
  QString columnTitle(int logical) const;

 signals:
  void sortChanged();
  void filterChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildColumns();
  void pushColumnsToView();
  void followCursor(int row);
  void startNewRow(int row);
  void viewRowChanged(int row);
  void renumberSort();
  int sortedCount() const;
  GridColumn* columnAt(int logical);

  db::DataSet* ds_ = nullptr;
  GridView* view_ = nullptr;
  GridHeader* header_ = nullptr;
  GridFooter* footer_ = nullptr;
  DataSetModel* model_ = nullptr;
  GridDescription desc_;
  std::vector<GridColumn> byLogical_;                                  // one per model column
  std::map<std::string, std::pair<FooterKind, std::string>> footers_;  // upper-case fields
  std::map<std::string, std::string> captions_;                        // upper-case fields
  bool searchMode_ = false;
  QString searchText_;
  bool syncing_ = false;
  int lastColumn_ = -1;  // the current cell's column before the rows were read again
};

}  // namespace klonar::framework::ui
