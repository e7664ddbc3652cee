#pragma once

#include <memory>
#include <string>

#include "formats/Importer.h"

namespace klonar::db {
class Connection;
class Statement;
class Transaction;
}  // namespace klonar::db

namespace klonar::formats {

// Rows into a table through a prepared INSERT of the columns a row fills, all in one
// transaction that commit() ends. A row the server refuses is undone by the server alone
// (the transaction goes on) and reported as an Error. Computed columns are not offered.
class TableSink : public RowSink {
 public:
  // Reads the table's columns; throws DatabaseError when there is no such table.
  TableSink(db::Connection& connection, const std::string& table);
  ~TableSink() override;

  const std::vector<db::ColumnInfo>& columns() const override { return columns_; }
  void insert(const std::vector<std::optional<db::Value>>& row) override;
  void commit() override;
  void rollback() override;

 private:
  db::Connection& connection_;
  std::string table_;
  std::vector<db::ColumnInfo> columns_;
  std::unique_ptr<db::Transaction> transaction_;
  std::unique_ptr<db::Statement> insert_;
  std::vector<bool> filled_;  // the columns of the prepared INSERT
};

}  // namespace klonar::formats
