#pragma once

#include <functional>
#include <memory>

#include "formats/Importer.h"

namespace klonar::db {
class DataSet;
class Statement;
class Transaction;
}  // namespace klonar::db

namespace klonar::formats {

// Rows into a grid's dataset, so that the table's own rules apply: each row is appended,
// its fields assigned and posted (the dataset's new-record and before-post hooks and its
// required fields), then inserted on the server in the import's one transaction. A row
// refused on either side leaves the dataset. commit() makes the rows the dataset's own and
// reads it again from the server; rollback() takes them out again.
//
// For the time of the import the dataset's after-post, delete and error hooks are set
// aside (each row would be applied on its own, and errors would open boxes); they are put
// back when the object goes. A dataset without a connection (an in-memory table) takes the
// rows without a server. The dataset must have no pending changes and outlive the object.
class DataSetSink : public RowSink {
 public:
  explicit DataSetSink(db::DataSet& dataSet);
  ~DataSetSink() override;

  const std::vector<db::ColumnInfo>& columns() const override { return columns_; }
  void insert(const std::vector<std::optional<db::Value>>& row) override;
  void commit() override;
  void rollback() override;

 private:
  struct Hooks;
  db::DataSet& ds_;
  std::vector<db::ColumnInfo> columns_;
  std::unique_ptr<Hooks> hooks_;
  std::unique_ptr<db::Transaction> transaction_;
  std::vector<int> tableFields_;  // the fields of the update table, in order
  std::vector<std::string> tableColumns_;
};

}  // namespace klonar::formats
