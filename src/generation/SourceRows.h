#pragma once

#include <string>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::generation {

// The rows of the old database that a copy reads, one query at a time: through an
// attachment of the copy's own process (LocalSource) or through a session of the reader
// process (ReaderSession). Both give the same columns, rows and errors for the same query.
// open() and close() are called by the copy; next() may be called by one other thread in
// between (the copy's read-ahead).
class SourceRows {
 public:
  virtual ~SourceRows() = default;

  // Runs the query (in a read-only transaction of its own) and reads its first row; true
  // when there is one. Throws Error when the query does not run or its first row cannot be
  // read; what an earlier query left is dropped first.
  virtual bool open(const std::string& sql) = 0;
  // The query's columns, as the statement describes them.
  virtual const std::vector<db::ColumnInfo>& columns() const = 0;
  // Moves the next row (the first one after open()) into `into`, one value per column,
  // taking what `into` held; false after the last. Throws Error when a row cannot be read.
  virtual bool next(std::vector<db::Value>& into) = 0;
  // Drops what is left of the query and ends its transaction.
  virtual void close() = 0;
  // The old database is lost: nothing more is asked of it.
  virtual void abandon() = 0;
  // How text comes in the rows: the encoding of the source connection.
  virtual db::Encoding encoding() const = 0;
};

}  // namespace klonar::generation
