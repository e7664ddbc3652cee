#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "db/DataSetObserver.h"
#include "db/Field.h"
#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::db {

class Connection;

// A post refused before it reaches the server: a required field of the row is null. Its
// message is "Поле '<field>' должно иметь значение" (kind DatabaseError).
class RequiredFieldError : public Error {
 public:
  explicit RequiredFieldError(std::string field);
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // the row's text only has to begin with the wanted text
};

// The client dataset: the rows of a query cached in memory (or, without a connection, an
// in-memory table whose fields are defined with addField), a cursor with beginning and end
// marks, browse/edit/insert states, and the changes made since the last apply kept as
// pending changes until applyUpdates sends them to the server (INSERT, UPDATE and DELETE
// on the update table, rows identified by its key).
//
// Cursor marks: opening and first() put the cursor on the first row with the beginning
// mark set; last() sets the end mark; next() on the last row and prior() on the first row
// do not move but set the end or beginning mark. Moving while a row is edited or inserted
// posts it first.
class DataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  DataSet();
  explicit DataSet(Connection& connection);
  ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  Connection* connection() const { return connection_; }
  void setConnection(Connection* connection) { connection_ = connection; }

  // The query. Its ":NAME" parameters become the dataset's parameters; values of names
  // that the new text keeps are kept.
  void setCommandText(std::string_view sql);
  const std::string& commandText() const { return commandText_; }
  std::vector<std::string> paramNames() const;
  bool hasParam(std::string_view name) const;
  // Throws Error when the query has no such parameter.
  void setParam(std::string_view name, const Value& value);
  Value param(std::string_view name) const;

  // In-memory table: define the fields, then createDataSet() opens it empty.
  void addField(ColumnInfo info);
  void clearFields();
  void createDataSet();

  // Runs the query and caches every row. Throws DatabaseError (the dataset stays closed).
  void open();
  void close();
  bool isActive() const { return state_ != State::Inactive; }
  State state() const { return state_; }
  // Reads the rows again from the server, keeping the cursor on the same row (by key) when
  // it is still there.
  void refresh();

  int recordCount() const { return static_cast<int>(rows_.size()); }
  bool isEmpty() const { return rows_.empty(); }
  // 1-based number of the current row; 0 when empty.
  int recNo() const { return rows_.empty() ? 0 : cur_ + 1; }
  void setRecNo(int recNo);
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  void first();
  void last();
  void next();
  void prior();
  bool locate(std::string_view field, const Value& value, LocateOptions options = {});
  bool locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
              LocateOptions options = {});

  // Editing. post() checks required fields (RequiredFieldError) and ends with the
  // after-post hook; delete ends with the after-delete hook. When an error hook is set, a
  // failing post, edit or delete reports to it and then throws Abort; without one the
  // Error propagates.
  void edit();
  void insert();
  void append();
  void post();
  void cancel();
  void remove();
  // Posts a pending edit or insert.
  void checkBrowseMode();
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool canModify() const { return !readOnly_ && isActive(); }

  int fieldCount() const { return static_cast<int>(fields_.size()); }
  Field& field(int index) { return *fields_.at(index); }
  const Field& field(int index) const { return *fields_.at(index); }
  // Fields by name, ignoring case. field() throws Error when there is none.
  Field& field(std::string_view name);
  Field* findField(std::string_view name);
  Field& operator[](std::string_view name) { return field(name); }
  std::vector<std::string> fieldNames() const;

  // Values of any cached row (for views); rows from 0.
  const Value& valueAt(int row, int fieldIndex) const;
  int currentRow() const { return rows_.empty() ? -1 : cur_; }

  bool hasPendingChanges() const;
  // Sends the pending changes in the order they were made, in one transaction. Every
  // rejected change is reported to the reconcile hook and counted; once the count exceeds
  // maxErrors (-1: no limit) the transaction is rolled back and nothing is applied. When
  // the count stays within maxErrors the successful changes are committed and merged, the
  // failed ones stay pending. Returns the error count.
  int applyUpdates(int maxErrors);
  // Reverts every pending change: inserted rows go, changed rows get their last applied
  // values back, deleted rows return.
  void cancelUpdates();
  // Marks every pending change as applied without sending it (in-memory tables).
  void mergeChangeLog();

  // The table the changes go to: set explicitly or the first table after FROM.
  void setUpdateTable(std::string table) { updateTable_ = std::move(table); }
  std::string updateTable() const;
  // The key columns: set explicitly, else the table's primary key read from the server,
  // else every non-blob column of the table (compared with its last applied value).
  void setKeyFields(std::vector<std::string> fields) { keyFields_ = std::move(fields); }
  std::vector<std::string> keyFields();

  // Hooks. Those named after* run after the step succeeded.
  std::function<void(DataSet&)> beforeInsert, onNewRecord, afterInsert, beforeEdit, afterEdit,
      beforePost, afterPost, afterCancel, beforeDelete, afterDelete, afterScroll, afterOpen,
      beforeClose;
  std::function<void(DataSet&, const Error&)> onReconcileError, onPostError, onEditError,
      onDeleteError;

  // Suspends observer notifications (nesting counts); the last enable sends
  // dataSetChanged.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return disabled_ > 0; }
  void addObserver(DataSetObserver* observer);
  void removeObserver(DataSetObserver* observer);

 private:
  friend class Field;
  struct Row;
  struct Deleted;

  const Value& currentValue(int fieldIndex) const;
  const Value& originalValue(int fieldIndex) const;
  void assign(Field& field, const Value& value);
  void requireActive() const;
  void requireModifiable(const char* what);
  void buildFields(const std::vector<ColumnInfo>& columns);
  void fetchRows();
  void startRow(bool atEnd);
  void validateRow();
  void scrolled();
  template <typename F>
  void notify(F f);
  bool rowMatches(int row, const std::vector<int>& fields, const std::vector<Value>& values,
                  LocateOptions options) const;
  std::vector<Value> keyValues(int row);
  std::vector<std::string> tableColumns() const;

  Connection* connection_ = nullptr;
  std::string commandText_;
  std::vector<std::pair<std::string, Value>> params_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<Deleted> deleted_;
  std::unique_ptr<Row> editBackup_;
  std::uint64_t changeSeq_ = 0;
  int cur_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  bool readOnly_ = false;
  State state_ = State::Inactive;
  std::string updateTable_;
  std::vector<std::string> keyFields_;
  bool keyFieldsRead_ = false;
  std::vector<std::string> primaryKey_;
  int disabled_ = 0;
  std::vector<DataSetObserver*> observers_;
};

// Reads the rows of a query into a new dataset (a convenience for one-off queries).
std::unique_ptr<DataSet> openQuery(Connection& connection, std::string_view sql);

// The apply-after-change routine every editing dataset follows after each post and
// delete: apply all pending changes with no tolerated error; when the server rejects one
// (the reconcile hook has reported it), roll back every pending change of the dataset and
// throw Abort so that the caller's further steps do not run. A dataset without a
// connection is refused with Error "Это не TSimpleDataSet".
void applyAfterChange(DataSet& dataSet);

}  // namespace klonar::db
