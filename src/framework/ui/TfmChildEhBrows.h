#pragma once

#include <memory>

#include "framework/ui/TMDIChild.h"

namespace klonar::db {
class DataSet;
}
namespace klonar::framework {
class QueryOrder;
class GridStateStore;
}  // namespace klonar::framework

namespace klonar::framework::ui {

class TDBGridEh;

// A document window with one data grid deBrows filling it, the sort-and-filter component
// OrderSQLDataSet bound to the grid (ClrOrder false, RefreshParams true) and the grid-state
// saver SaveDBGridEh1. The grid uses the shared grid menu of the program.
//
// A descendant gives the grid its dataset (setBrowseDataSet, or the window's own iqBrows
// with a command text) and overrides OpenData: the inherited one first, then its own
// datasets, then openGrid() restores the grid state once and applies the sort-and-filter
// component, which opens the dataset with the rewritten statement. Closing saves the grid
// state when automatic saving is on (the row being edited is posted first, as in every
// document window).
class TfmChildEhBrows : public TMDIChild {
  Q_OBJECT

 public:
  explicit TfmChildEhBrows(QWidget* parent = nullptr);
  ~TfmChildEhBrows() override;

  TDBGridEh* deBrows() const { return deBrows_; }
  framework::QueryOrder& OrderSQLDataSet() { return *order_; }
  // Null while the program has no settings store.
  framework::GridStateStore* SaveDBGridEh1() { return saver_.get(); }
  // The window's own dataset, unless a descendant sets another.
  db::DataSet& iqBrows() { return *iqBrows_; }
  void setBrowseDataSet(db::DataSet* ds);
  db::DataSet* browseDataSet() const;

  void OpenData() override;

  // Opens the grid's dataset when it is closed, restores the grid state (once per window)
  // and applies the sort-and-filter component.
  void openGrid();

 protected:
  void closing() override;

 private:
  TDBGridEh* deBrows_ = nullptr;
  std::unique_ptr<db::DataSet> iqBrows_;
  std::unique_ptr<framework::QueryOrder> order_;
  std::unique_ptr<framework::GridStateStore> saver_;
};

}  // namespace klonar::framework::ui
