#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/FieldType.h"
#include "db/Transaction.h"
#include "db/Value.h"

namespace klonar::db {
class Connection;
class Statement;
}  // namespace klonar::db

namespace klonar::generation {

// A table of the recipient being appended to, record by record, without ever reading its
// rows. The table is described once; each record is one INSERT of the columns that were
// assigned (the others keep their defaults), through statements prepared once per distinct
// set of assigned columns. All inserts of the table run in one transaction, committed by
// finish(): a rejected record is undone by the server on its own and the others stay.
class RecipientTable {
 public:
  // A plan describes a table in a read-only transaction: it appends nothing.
  explicit RecipientTable(db::Connection& connection,
                          db::Transaction::Access access = db::Transaction::Access::ReadWrite);
  ~RecipientTable();
  RecipientTable(const RecipientTable&) = delete;
  RecipientTable& operator=(const RecipientTable&) = delete;

  // Describes the table through the query text given (never fetched) and prepares the
  // insert of all its writable columns, whose parameter description gives the types the
  // values are checked against. Throws Error when the table cannot be opened.
  void open(const std::string& table, const std::string& describeQuery);
  // Index of the writable column of that name (ignoring case), -1 when there is none.
  int columnIndex(std::string_view name) const;
  // The writable columns, in table order.
  int columnCount() const { return static_cast<int>(columns_.size()); }
  const db::ColumnInfo& column(int index) const { return columns_.at(static_cast<size_t>(index)); }
  // False when the insert of every column did not prepare (a view that takes no inserts):
  // every record is then refused when posted.
  bool insertable() const { return insertable_; }

  // Starts a record (the table's transaction starts with the first). Throws Error.
  void append();
  // Assigns a value to a column of the record; false when it cannot be converted to the
  // column's type (the column stays unassigned).
  bool assign(int column, const db::Value& value);
  // Inserts the record. Throws Error when the server rejects it; the record is then
  // undone, and cancel() forgets it.
  void post();
  void cancel();
  // Commits the table's transaction. Throws Error.
  void finish();

  // The names of the table's computed columns (which take no values). Throws Error.
  static std::vector<std::string> computedColumns(db::Connection& connection,
                                                  db::Transaction& transaction,
                                                  const std::string& table);
  // The names of the table's columns whose own character set is Unicode (UTF8,
  // UNICODE_FSS). Throws Error.
  static std::vector<std::string> unicodeColumns(db::Connection& connection,
                                                 db::Transaction& transaction,
                                                 const std::string& table);

 private:
  db::Statement& insertFor(const std::vector<char>& assigned);

  db::Connection& connection_;
  db::Transaction transaction_;
  std::string table_;
  std::vector<db::ColumnInfo> columns_;
  std::vector<db::Value> values_;
  std::vector<char> assigned_;
  std::map<std::vector<char>, std::unique_ptr<db::Statement>> inserts_;
  const std::vector<char>* lastKey_ = nullptr;
  db::Statement* last_ = nullptr;
  bool insertable_ = true;
};

}  // namespace klonar::generation
