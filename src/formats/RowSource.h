#pragma once

#include <vector>

#include "db/Value.h"

namespace klonar::db {
class DataSet;
class Statement;
}  // namespace klonar::db

namespace klonar::formats {

// Rows handed to an export one at a time.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // The next row into `row` (one value per column); false after the last.
  virtual bool next(std::vector<db::Value>& row) = 0;
};

// The rows of an executed select, fetched as they are asked for (nothing is cached).
class StatementRows : public RowSource {
 public:
  explicit StatementRows(db::Statement& statement) : statement_(statement) {}
  bool next(std::vector<db::Value>& row) override;

 private:
  db::Statement& statement_;
};

// Rows of a dataset's cache: the given rows (0-based) and fields, in that order.
class DataSetRows : public RowSource {
 public:
  DataSetRows(const db::DataSet& dataSet, std::vector<int> rows, std::vector<int> fields)
      : dataSet_(dataSet), rows_(std::move(rows)), fields_(std::move(fields)) {}
  bool next(std::vector<db::Value>& row) override;

 private:
  const db::DataSet& dataSet_;
  std::vector<int> rows_;
  std::vector<int> fields_;
  size_t at_ = 0;
};

}  // namespace klonar::formats
