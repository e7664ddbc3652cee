#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/TDBGridEh.h"
#include "generation/ui/ColumnDef.h"

class QMenu;

namespace klonar::db {
class DataSet;
}
namespace klonar::framework {
class QueryOrder;
class GridStateStore;
}  // namespace klonar::framework

namespace klonar::generation::ui {

// A grid of the generation window over one dataset of GenDB: its columns laid out by a
// table of ColumnDef (order, titles, hidden and check-box columns, title hints, edit
// buttons), sorted and filtered through the dataset's sort-and-filter component, its state
// kept by a grid-state saver of its own (section "TfmGenDB." + name). The check-box
// columns carry the pop-up menu set as checkMenu: a right click on one makes it the
// focused column and opens that menu; elsewhere the program's shared grid menu opens.
// Leaving the grid for another control posts its pending row. The dataset and the
// component must outlive the grid or be unbound (unbind).
class GenGrid : public framework::ui::TDBGridEh {
  Q_OBJECT

 public:
  GenGrid(const char* name, const QString& accessibleName, const std::vector<ColumnDef>& columns,
          QWidget* parent = nullptr);
  ~GenGrid() override;

  void bind(db::DataSet& ds, framework::QueryOrder& order);
  void unbind();
  // Once the dataset has its fields: the columns of the table, the stored state restored
  // (once), and the component bound to this grid, its default marker taken over unless the
  // stored state sorts otherwise. The caller reopens the dataset through the component.
  void layoutColumns();
  // The grid state at window close (when automatic saving is on).
  void saveAtClose();

  const ColumnDef* columnDef(const std::string& field) const;
  // The title hint of a column, its lines joined by line breaks ("" when none).
  QString titleHint(int logical) const;

  // The menu of the check-box columns (not owned); null: the shared menu everywhere.
  QMenu* checkMenu = nullptr;
  // What an edit button offers: a value for the field or nothing.
  std::function<std::optional<QString>(EditButton, const QString& current)> onEditButton;

  // Makes a model column the focused column, on the current row.
  void focusColumn(int logical);
  // Posts the pending row of the dataset (the focus left the grid).
  void postPending();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void orderColumns();
  void installEditButtons();
  void takeDefaultMarkers(framework::GridDescription& d);

  std::vector<ColumnDef> columns_;
  db::DataSet* ds_ = nullptr;
  framework::QueryOrder* order_ = nullptr;
  std::unique_ptr<framework::GridStateStore> saver_;
  bool laidOut_ = false;
  std::function<void(db::DataSet&)> beforePost_;
};

}  // namespace klonar::generation::ui
