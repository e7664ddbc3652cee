#pragma once

#include <memory>
#include <string>
#include <vector>

#include "generation/SourceRows.h"

namespace klonar::db {
class Connection;
class Statement;
class Transaction;
}  // namespace klonar::db

namespace klonar::generation {

// The rows of a query read through a connection of this process. The connection must
// outlive the object.
class LocalSource : public SourceRows {
 public:
  explicit LocalSource(db::Connection& connection);
  ~LocalSource() override;

  bool open(const std::string& sql) override;
  const std::vector<db::ColumnInfo>& columns() const override;
  bool next(std::vector<db::Value>& into) override;
  void close() override;
  void abandon() override;
  db::Encoding encoding() const override;

 private:
  db::Connection& connection_;
  std::unique_ptr<db::Transaction> transaction_;
  std::unique_ptr<db::Statement> statement_;
  bool pending_ = false;  // the row last fetched is not taken yet
};

}  // namespace klonar::generation
