#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/FieldType.h"
#include "db/Transaction.h"
#include "db/Value.h"

namespace klonar {
class Error;
}
namespace klonar::db {
class BatchInsert;
class Connection;
class Statement;
}  // namespace klonar::db

namespace klonar::generation {

// What the system tables say of the columns of a database's tables, read once for a whole
// run instead of once per table: which take no value (computed), which take one of their
// own when an INSERT leaves them out (a default of the column or of its domain, an
// identity), which refuse a NULL (NOT NULL of their own or of their domain, an identity).
class ColumnTraits {
 public:
  struct Table {
    std::vector<std::string> computed, defaulted, notNull;
  };
  // Every table of the database. Throws Error.
  static ColumnTraits read(db::Connection& connection, db::Transaction& transaction);
  // The table of that name (trimmed, in upper case as the system tables hold it); null
  // when the database had none.
  const Table* find(const std::string& table) const;

 private:
  std::map<std::string, Table> tables_;
};

// A table of the recipient being appended to, record by record, without ever reading its
// rows. The table is described once; each record is one INSERT of the columns that were
// assigned (the others keep their defaults), through statements prepared once per distinct
// set of assigned columns. All inserts of the table run in one transaction, committed by
// finish(): a rejected record is undone by the server on its own and the others stay.
//
// Records can also be queued and inserted many at a time (queue(), flush()): through
// blocks of rows (db::BatchInsert), with every record stored exactly as its own INSERT
// would store it. A column without a default takes NULL whether it is left out or assigned
// NULL, so records that leave out different ones of those share a block; records that
// leave out different columns with a default (or an identity) do not. A block the server
// refuses is sent again record by record through the single INSERT, so that each refused
// record is known with the server's own message for it.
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
  // values are checked against; the columns' traits are those given (read from the system
  // tables when there are none). Throws Error when the table cannot be opened.
  void open(const std::string& table, const std::string& describeQuery,
            const ColumnTraits::Table* traits = nullptr);
  // The first blocks of the queue take this many rows, until that many rows have been
  // sent (BatchInsert): set before the first record is queued.
  void smallBlocksFirst(int rows, size_t until) {
    firstBlockRows_ = rows;
    fullBlocksAfter_ = until;
  }
  // Index of the writable column of that name (ignoring case), -1 when there is none.
  int columnIndex(std::string_view name) const;
  // The writable columns, in table order.
  int columnCount() const { return static_cast<int>(columns_.size()); }
  const db::ColumnInfo& column(int index) const { return columns_.at(static_cast<size_t>(index)); }
  // False when the insert of every column did not prepare (a view that takes no inserts):
  // every record is then refused when posted.
  bool insertable() const { return insertable_; }

  // False when the column refuses a NULL (NOT NULL, or an identity): a NULL for it is left
  // out of the insert, so that its default stands in where it has one.
  bool takesNull(int column) const;
  // Set for a copy between databases: text values come as the bytes of a connection of
  // this encoding, and pass as the recipient connection's bytes (converted only where the
  // two connections' encodings differ), whatever the columns' character sets. Unset, each
  // value is taken as the characters its own encoding says.
  std::optional<db::Encoding> textFrom;

  // Starts a record (the table's transaction starts with the first). Throws Error.
  void append();
  // Assigns a value to a column of the record; false when it cannot be converted to the
  // column's type (the column stays unassigned).
  bool assign(int column, const db::Value& value);
  // The value made fit for the column as assign() makes it, into out; false when it cannot
  // be. Changes nothing of the table: another thread may call it while records are queued.
  bool convert(int column, const db::Value& value, db::Value& out) const;
  // Inserts the record. Throws Error when the server rejects it; the record is then
  // undone, and cancel() forgets it.
  void post();
  void cancel();

  // The batched post: the record joins the queue, and the queue is inserted when it holds a
  // block or when the record cannot share a block with the ones queued (which are inserted
  // first). Every queued record is reported to `inserted` once, in queue order, when it is
  // inserted: with nullptr when stored, else with the error the server refused it with.
  // Throws what `inserted` throws; the records not reported are then dropped.
  void queue();
  // queue() of a record made elsewhere: values holds a value per column (its assigned ones
  // made by convert(); they are taken, and values gets values to be overwritten back),
  // assigned says which columns are assigned.
  void queue(std::vector<db::Value>& values, const std::vector<char>& assigned);
  // Inserts whatever is queued (reports as queue()). Call before finish().
  void flush();
  size_t queued() const;
  std::function<void(const Error* refused)> inserted;
  // A refusal of a whole block that ends the copy (a fault during a run): it is reported
  // for the block's first record, and the block is not sent again.
  std::function<bool(const Error&)> halts;
  // Commits the table's transaction. Throws Error.
  void finish();

  // The names of the table's computed columns (which take no values). Throws Error.
  static std::vector<std::string> computedColumns(db::Connection& connection,
                                                  db::Transaction& transaction,
                                                  const std::string& table);
  // The names of the table's columns that take a value of their own when an INSERT leaves
  // them out: a default of the column or of its domain, or an identity. Throws Error.
  static std::vector<std::string> defaultedColumns(db::Connection& connection,
                                                   db::Transaction& transaction,
                                                   const std::string& table);
  // The names of the table's columns whose own character set is Unicode (UTF8,
  // UNICODE_FSS). Throws Error.
  static std::vector<std::string> unicodeColumns(db::Connection& connection,
                                                 db::Transaction& transaction,
                                                 const std::string& table);

 private:
  db::Statement& insertFor(const std::vector<char>& assigned);
  // The block insert of the columns a pattern names.
  db::BatchInsert& batchFor(const std::vector<char>& pattern);
  // Inserts one queued record alone through the single INSERT of its assigned columns;
  // `values` holds the value of each column its block names.
  void insertAlone(size_t index, const std::vector<db::Value>& values);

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

  std::vector<char> defaulted_;  // per column: it has a default of its own
  std::vector<char> notNull_;    // per column: it refuses a NULL
  std::map<std::vector<char>, std::unique_ptr<db::BatchInsert>> batches_;
  db::BatchInsert* batch_ = nullptr;  // the one the queue fills
  std::vector<char> batchPattern_;
  std::vector<char> pattern_;                      // of the record being queued
  std::vector<std::vector<char>> queuedAssigned_;  // per queued record
  std::vector<const db::Value*> alone_;            // the parameters of insertAlone()
  int firstBlockRows_ = 0;
  size_t fullBlocksAfter_ = 0;
};

}  // namespace klonar::generation
