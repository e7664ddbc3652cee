#pragma once

namespace klonar::db {

class DataSet;

// Follows a dataset's rows and cursor (a grid model implements it). Rows are numbered
// from 0. While the dataset's controls are disabled no call is made; enabling them sends
// dataSetChanged.
class DataSetObserver {
 public:
  virtual ~DataSetObserver() = default;
  // Opened, closed, reread or changed as a whole: everything may differ.
  virtual void dataSetChanged(DataSet&) {}
  virtual void rowChanged(DataSet&, int /*row*/) {}
  virtual void rowInserted(DataSet&, int /*row*/) {}
  virtual void rowRemoved(DataSet&, int /*row*/) {}
  virtual void cursorMoved(DataSet&, int /*row*/) {}
  virtual void stateChanged(DataSet&) {}
};

}  // namespace klonar::db
