#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSetObserver.h"
#include "db/Value.h"
#include "designer/SetupTable.h"
#include "framework/ui/EditButtonDelegate.h"
#include "framework/ui/TDBGridEh.h"

namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db
namespace klonar::framework {
class QueryOrder;
class GridStateStore;
}  // namespace klonar::framework
namespace klonar::framework::ui {
class TMDIChild;
class TfmChildEhBrows;
}  // namespace klonar::framework::ui

namespace klonar::designer::ui {

using framework::ui::EditButtonDelegate;

class LookupDelegate;
class LookupList;

// One editable grid of the installation windows over the rows of an installation table:
// the data grid with its sort-and-filter component and its grid-state saver, the dataset
// under the rules of SetupTables (numbers and defaults of new rows, every change sent at
// once), the columns as the window shows them (titles, hidden columns, look-up columns
// edited through drop-down lists, check boxes, edit buttons) and the rule for leaving the
// grid: when the focus moves elsewhere in the same window, a row being edited is posted
// (or, when so configured, a new row whose name is still blank is discarded).
//
// The window must outlive the object; the object must outlive the controls it hands its
// dataset to.
class SetupTableGrid : public QObject, private db::DataSetObserver {
  Q_OBJECT

 public:
  struct Column {
    std::string field;
    std::string caption;
    bool hidden = false;
    // A look-up column: it shows the list's name of the row's key (the column is named
    // after the list's name field) and is edited through a drop-down list of the list.
    LookupList* lookup = nullptr;
    std::string keyField;
    // The width at first, in characters (0: the grid's own choice); a stored state wins.
    int chars = 0;
  };
  static Column shown(std::string field, std::string caption, int chars = 0);
  static Column hidden(std::string field, std::string caption = {});
  static Column lookup(std::string caption, LookupList& list, std::string keyField, int chars = 0);

  // A grid of its own in `window`, named `name` (its grid state is kept under the window's
  // class name + "." + name); its dataset reports errors through the window.
  SetupTableGrid(framework::ui::TMDIChild& window, const char* name, const QString& accessibleName);
  // The grid of a grid browser, with the browser's sort-and-filter component, saver and
  // dataset iqBrows (the browser itself stores that grid's state when it closes).
  SetupTableGrid(framework::ui::TfmChildEhBrows& window, const QString& accessibleName);
  ~SetupTableGrid() override;

  framework::ui::TDBGridEh* grid() const { return grid_; }
  db::DataSet& dataSet() const { return *ds_; }
  framework::QueryOrder& order() const { return *order_; }

  // The rows of an installation table under its rules, on the metadata connection: the
  // statement selects the columns in the order given (a look-up column as the catalogue's
  // name of the row's key) over the table's scope (see SetupTables::baseQuery); fields not
  // listed are hidden. Sorting a look-up column sorts by its key.
  void bind(db::Connection& metadata, SetupTable table, std::vector<Column> columns,
            SetupRowSources sources);
  // A dataset whose rules are bound already (the project list of SetupProjects).
  void bindShared(db::DataSet& ds, std::vector<Column> columns);
  void setCheckBox(const std::string& field);
  // The hint shown over a column's title (and over its editor).
  void setHint(const std::string& field, std::string hint);
  std::string hint(const std::string& field) const;
  // The column's edit button asks `choose` (see EditButtonDelegate).
  void setEditButton(const std::string& field, EditButtonDelegate::Choose choose);
  // The column sorted ascending when the window opens, unless a stored state says else.
  void setInitialSort(const std::string& field) { initialSort_ = field; }
  // Leaving the grid discards a new row whose `field` is still blank instead of posting it.
  void discardNewRowWithout(std::string field) { discardField_ = std::move(field); }
  // Called whenever the current row's key changes (another row, a new row, no row).
  void followCurrentRow(std::vector<std::string> keyFields, std::function<void()> changed);

  // The first opening: the rows of the scope set on the dataset, the hidden columns, the
  // initial sort, the stored grid state (once), then the statement in the grid's order.
  // Throws DatabaseError when the rows cannot be read.
  void open();
  // Reads the rows again in the grid's order (after the scope changed); a row being edited
  // is dropped.
  void reopen();
  // Stores the grid state at closing (when automatic saving is on).
  void saveState();
  // The rule for leaving the grid (see above), also how the window posts the grid's row
  // when it closes; errors are reported by the dataset's hooks. False when the post was
  // refused.
  bool leave();

  // The delegates of the look-up and edit-button columns (null before open()).
  LookupDelegate* lookupDelegate(const std::string& field) const;
  EditButtonDelegate* editButton(const std::string& field) const;
  // The model column of a field, -1 when there is none.
  int columnOf(const std::string& field) const;

 private:
  void attachParts();
  void installDelegates();
  void hideColumns();
  void layOutColumns();
  bool inside(const QWidget* w) const;
  void focusMoved(QWidget* old, QWidget* now);
  bool eventFilter(QObject* watched, QEvent* event) override;
  std::vector<db::Value> currentKey() const;
  void watch();
  void dataSetChanged(db::DataSet&) override { watch(); }
  void rowChanged(db::DataSet&, int) override { watch(); }
  void rowInserted(db::DataSet&, int) override { watch(); }
  void rowRemoved(db::DataSet&, int) override { watch(); }
  void cursorMoved(db::DataSet&, int) override { watch(); }

  framework::ui::TMDIChild& window_;
  QPointer<framework::ui::TDBGridEh> grid_;
  std::unique_ptr<db::DataSet> ownDataSet_;
  std::unique_ptr<framework::QueryOrder> ownOrder_;
  std::unique_ptr<framework::GridStateStore> ownSaver_;
  db::DataSet* ds_ = nullptr;
  framework::QueryOrder* order_ = nullptr;
  framework::GridStateStore* saver_ = nullptr;  // null without a settings store
  bool browser_ = false;
  std::vector<Column> columns_;
  std::vector<std::pair<std::string, EditButtonDelegate::Choose>> buttons_;
  std::vector<std::pair<std::string, LookupDelegate*>> lookupDelegates_;
  std::vector<std::pair<std::string, EditButtonDelegate*>> buttonDelegates_;
  std::vector<std::pair<std::string, std::string>> hints_;
  std::string initialSort_;
  std::string discardField_;
  std::vector<std::string> watchedKeys_;
  std::function<void()> currentChanged_;
  std::vector<db::Value> lastKey_;
  bool watching_ = false;
  bool leaving_ = false;
};

}  // namespace klonar::designer::ui
