#pragma once

#include <string>
#include <vector>

#include "db/Value.h"

namespace klonar::formats {

// The rows of an import file, one at a time: the names of its columns (the header row, a
// table's fields, a packet's fields; "1", "2"... without a header), then the values of
// each row and where the row stands in the file, for the log.
class RowReader {
 public:
  virtual ~RowReader() = default;
  const std::vector<std::string>& columns() const { return columns_; }
  // Reads the next row; false after the last. Throws Error (kind FileError) for a file
  // that cannot be read on.
  virtual bool next() = 0;
  // One value per column (missing cells are null).
  const std::vector<db::Value>& values() const { return values_; }
  // Where the current row stands: the line of a text file, the row of a sheet, the record
  // of a table or packet (from 1).
  long long line() const { return line_; }
  // The rows the file holds (read ahead where the format does not say), -1 when unknown.
  virtual long long total() { return -1; }
  // Why the current row cannot be read as it stands (a packet's value too long for its
  // field), or "" when it can.
  const std::string& refusal() const { return refusal_; }

 protected:
  std::vector<std::string> columns_;
  std::vector<db::Value> values_;
  long long line_ = 0;
  std::string refusal_;
};

}  // namespace klonar::formats
