#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::generation {

// A dBase table (.dbf) read through shapelib, as the desktop database engine's table
// object shows it: its fields, and its records in file order without the deleted ones.
//
// Field types: C as text (VARCHAR of its width), N without decimals as an integer, N with
// decimals as an exact number of that scale, F as a double, D as a date, L as a Boolean
// (null when unset), M as a text blob read from the table's memo file (.dbt of dBase III
// or IV, .fpt of FoxPro); other types as their text. Text is the file's bytes in the
// program's code page, or converted from DOS code page 866 when the file says so
// (language driver 38 or 101, or a .cpg file naming 866), or UTF-8 when a .cpg file names it.
class DbfTable {
 public:
  // Opens the table read-only; the cursor stands on the first record. Throws Error (kind
  // DatabaseError) when the file cannot be opened as a dBase table, or when it has memo
  // fields and no memo file.
  explicit DbfTable(const std::filesystem::path& file);
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  int fieldCount() const { return static_cast<int>(fields_.size()); }
  const db::ColumnInfo& field(int index) const { return fields_.at(index); }
  // Records that are not deleted.
  long long recordCount() const;

  void first();
  void next();
  bool eof() const { return eof_; }
  // The current record's values (null at the end).
  const db::Value& value(int index) const { return row_.at(index); }

 private:
  struct Handle;
  class Memo;
  void seek(int record);
  db::Value read(int record, int field) const;

  std::unique_ptr<Handle> handle_;
  std::unique_ptr<Memo> memo_;
  std::vector<db::ColumnInfo> fields_;
  std::vector<char> types_;
  bool dos866_ = false;
  bool utf8_ = false;  // the .cpg file names UTF-8
  int records_ = 0;
  int current_ = 0;
  bool eof_ = true;
  std::vector<db::Value> row_;
};

}  // namespace klonar::generation
