#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/Value.h"

namespace klonar {
class Error;
}
namespace klonar::db {
class BatchInsert;
class Connection;
class Statement;
class Transaction;
}  // namespace klonar::db
namespace klonar::framework {
class Prompter;
class ErrorCatalogue;
}  // namespace klonar::framework

namespace klonar::generation {

class RecordView;

// The record inserter (inserter): inserts the current record of DataSet into TableName
// on DBConnection, as an INSERT of the key columns and the other columns named in its two
// lists, the null ones written as NULL into the text and the others as parameters of the
// same name.
//
// Statements are prepared once per distinct text (that is, per pattern of null fields) and
// reused while the inserter lives; each runs in Transaction when one is set (the caller
// commits it), else in a transaction of its own committed at once. The prompter, and
// whatever the properties point to, must outlive their use.
class RowInserter {
 public:
  explicit RowInserter(framework::Prompter& prompter);
  ~RowInserter();
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  // Published properties, in order.
  framework::ErrorCatalogue* ErrorDB = nullptr;  // none is attached in this program
  const RecordView* DataSet = nullptr;
  db::Connection* DBConnection = nullptr;
  std::string TableName;
  std::vector<std::string> KeyFieldNames;  // one key column per line
  std::vector<std::string> FieldNames;     // the other columns
  bool MultiInsert = false;                // kept; nothing reads it

  // The transaction the inserts run in; none: each insert commits on its own.
  db::Transaction* Transaction = nullptr;
  // Columns whose text the server takes as UTF-8 although the connection has a single-byte
  // code page: Unicode columns reached through a connection without a character set. Their
  // text is not held to the code page. Compared ignoring case.
  std::vector<std::string> UnicodeColumns;

  // Inserts the current record of DataSet. errorText := "" first. Without a DataSet: the
  // error box "Не указано свойство DataSet!" and nothing more. When the insert fails (the
  // record is refused by its DataSet, a text holds a character that the connection's code
  // page lacks, the server refuses it or a value does not fit its column): with an error
  // catalogue the error goes to it, else errorText := "%s: %s." of the error; then Abort
  // is thrown, so that the caller's processing of this record stops. A value is never
  // changed to fit. A refused insert is undone by the server; the transaction goes on.
  void insertRecord(std::string& errorText);

  // The statement text for the current record, five lines joined by CR LF:
  //   "INSERT INTO " + TableName + " ("
  //   key columns + ("," when there are any) + field columns
  //   ") VALUES ("
  //   key values + ("," when there are any) + field values
  //   ")"
  // Every list entry that is not blank adds its name as listed to the columns and, to the
  // values, " NULL " when the record's field of the trimmed name is null (or the record has
  // no such field), else ":" + name; entries are separated by "," without blanks.
  std::string buildInsert() const;

  // The batched form of insertRecord, for loading a whole file: the current record joins a
  // queue that is inserted in blocks of rows (db::BatchInsert) when it holds a block, each
  // record stored exactly as insertRecord would store it. Every queued record is reported
  // to `inserted` once, in order: with nullptr when it was stored, else with the error
  // text insertRecord would have given (empty when an error catalogue took the error). A
  // record that cannot be inserted as it stands (refused by its DataSet, a text the
  // connection's code page lacks) is reported at once, after the records queued before
  // it. A block the server refuses is sent again record by record. Throws what `inserted`
  // throws.
  void queueRecord();
  // Inserts what is queued (reporting as queueRecord).
  void flush();
  std::function<void(const std::string* errorText)> inserted;

  // Forgets the prepared statements and the queue (the connection or the table changed).
  void reset();

 private:
  struct Prepared;
  Prepared& prepared(const std::string& sql);
  // The statement text with the null entries (by their place among the non-blank ones,
  // keys first) written as NULL.
  std::string buildInsert(const std::function<bool(size_t, const std::string&)>& isNull) const;
  // The text of a failed insert for the caller ("" when the error catalogue took it).
  std::string reportError(const Error& e);
  // The block insert of the table's columns; null when the records go one by one.
  db::BatchInsert* batch();
  // Inserts one queued record alone; `values` holds a value per column of the queue.
  void insertAlone(const std::vector<db::Value>& values);
  void report(const Error* refused);
  // A text value for the column as the server is to take it on DBConnection (see
  // UnicodeColumns); throws ConvertError for a character the connection's code page lacks.
  db::Value serverValue(const db::Value& v, const std::string& column) const;
  db::Value serverValue(const db::Value& v, bool unicode, const std::string& column) const;
  bool isUnicode(const std::string& column) const;

  framework::Prompter& prompter_;
  std::map<std::string, std::unique_ptr<Prepared>> statements_;
  const db::Connection* preparedOn_ = nullptr;
  const db::Transaction* preparedIn_ = nullptr;
  // The queue: the columns (non-blank entries, keys first, trimmed), the block insert of
  // them and the values of the record being queued.
  std::vector<std::string> columns_;
  std::vector<int> fields_;    // per column: its field in the records, -1 for none
  std::vector<char> unicode_;  // per column: one of UnicodeColumns
  std::unique_ptr<db::BatchInsert> batch_;
  bool batchTried_ = false;
  std::vector<db::Value> row_;
};

}  // namespace klonar::generation
