#pragma once

#include <string>
#include <string_view>

#include "db/DataSetObserver.h"

namespace klonar::db {
class DataSet;
class Field;
}  // namespace klonar::db

namespace klonar::designer::ui {

// The part of a control that shows one field of a dataset's current row: it follows the
// dataset (any change of the rows, of the cursor or of the whole dataset shows the field
// again) and writes what the user enters into the field. The dataset must outlive it.
class FieldObserver : public db::DataSetObserver {
 public:
  FieldObserver(db::DataSet& ds, std::string field);
  ~FieldObserver() override;
  FieldObserver(const FieldObserver&) = delete;
  FieldObserver& operator=(const FieldObserver&) = delete;

  const std::string& fieldName() const { return field_; }
  // Shows the field's value of the current row.
  virtual void showField() = 0;

 protected:
  // The field, null while the dataset is closed, empty or without it.
  db::Field* currentField() const;
  // Puts a text into the field, the dataset going into edit state first; a refused change
  // is reported and the stored value shown again. Returns whether it was stored.
  bool write(std::string_view text);
  // True while write() runs (the control need not show its own text again).
  bool writing() const { return writing_; }

  db::DataSet& ds_;

 private:
  void dataSetChanged(db::DataSet&) override { showField(); }
  void rowChanged(db::DataSet&, int) override { showField(); }
  void rowInserted(db::DataSet&, int) override { showField(); }
  void rowRemoved(db::DataSet&, int) override { showField(); }
  void cursorMoved(db::DataSet&, int) override { showField(); }

  std::string field_;
  bool writing_ = false;
};

}  // namespace klonar::designer::ui
