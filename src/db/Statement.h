#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::db {

class Connection;
class Transaction;

// How a statement text is treated before it goes to the server.
enum class ParamStyle {
  Named,      // ":NAME" parameters are rewritten to positional ones (see scanNamedParams)
  Unscanned,  // the text is sent as it stands
};

// One SQL statement on a connection. Without a transaction of the caller's the statement
// runs in its own: a statement other than a select is committed when it has run (and
// rolled back when it fails); a select is committed when its rows are read to the end or
// it is closed. Every call that reaches the server opens a closed connection first.
class Statement {
 public:
  explicit Statement(Connection& connection);
  Statement(Connection& connection, Transaction& transaction);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Prepares the text (UTF-8; sent in the connection's encoding) with the connection's
  // dialect. Throws DatabaseError.
  void prepare(std::string_view sql, ParamStyle style = ParamStyle::Named);
  const std::string& sql() const { return sql_; }
  bool isPrepared() const { return handle_ != 0; }

  int paramCount() const { return static_cast<int>(paramNames_.size()); }
  // The name of a positional parameter ("" for a plain "?").
  const std::string& paramName(int index) const { return paramNames_.at(index); }
  // Distinct parameter names in their order of first appearance.
  std::vector<std::string> distinctParamNames() const;
  bool hasParam(std::string_view name) const;
  // Describes a parameter as the server expects it.
  const ColumnInfo& paramInfo(int index) const { return paramInfo_.at(index); }
  void setParam(int index, const Value& value);
  // The value of a positional parameter, to be filled (or swapped) in place.
  Value& param(int index) { return params_.at(index); }
  // Sets every position of the named parameter (names match ignoring case); throws Error
  // when there is none.
  void setParam(std::string_view name, const Value& value);
  void clearParams();

  // Runs the statement. A select opens its cursor: read rows with fetch().
  void execute();
  // Runs it with the values given for its parameters, in their order (one per
  // parameter, each left where it is), instead of its own.
  void execute(const Value* const* params);
  // Reads the next row; false at the end. Text comes as the connection's bytes.
  bool fetch();
  // Closes an open cursor (and ends the statement's own transaction).
  void close();
  bool isSelect() const { return isSelect_; }

  int columnCount() const { return static_cast<int>(columns_.size()); }
  const ColumnInfo& column(int index) const { return columns_.at(index); }
  const std::vector<ColumnInfo>& columns() const { return columns_; }
  // Index of the column named so (ignoring case), -1 when none.
  int columnIndex(std::string_view name) const;
  const Value& value(int index) const { return row_.at(index); }
  const Value& value(std::string_view name) const;
  const std::vector<Value>& row() const { return row_; }
  // Moves the current row's values into `into` (which gets one per column) without
  // copying them; the statement keeps whatever `into` held, and the next fetch overwrites
  // every value.
  void takeRow(std::vector<Value>& into);

  // Rows inserted, updated or deleted by the last execute.
  long long rowsAffected() const;

 private:
  friend class Connection;
  struct Impl;
  // Called by the connection before it closes: handles are dropped; the statement
  // prepares again on next use.
  void invalidate();
  Transaction& transaction();
  void ensurePrepared();
  void finishOwnTransaction(bool success);

  Connection& connection_;
  Transaction* transaction_ = nullptr;
  std::unique_ptr<Transaction> own_;
  std::unique_ptr<Impl> impl_;
  std::uint32_t handle_ = 0;
  std::string sql_;
  ParamStyle style_ = ParamStyle::Named;
  std::vector<std::string> paramNames_;
  std::vector<ColumnInfo> paramInfo_;
  std::vector<Value> params_;
  std::vector<const Value*> paramPointers_;
  std::vector<ColumnInfo> columns_;
  std::vector<Value> row_;
  bool isSelect_ = false;
  bool isProcedure_ = false;
  bool cursorOpen_ = false;
  bool singletonPending_ = false;
};

}  // namespace klonar::db
