#pragma once

#include <string>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::formats {

// One column of an export: the field it comes from, the title its header shows and the
// column's description (type, size, scale, character set).
struct ExportColumn {
  std::string name;   // the field's name (JSON keys, SQL and dBase column names)
  std::string title;  // the header text, as the grid shows it
  db::ColumnInfo info;
  int width = 0;  // the column's width on screen in pixels (PDF); 0: from its type and size
};

// What the exports write besides the rows.
struct ExportOptions {
  bool header = true;    // a header row of titles (text, CSV, spreadsheets, HTML, RTF, PDF)
  char separator = ',';  // CSV
  char quote = '"';      // CSV; '\0': no quoting
  bool utf8 = false;     // text, CSV and dBase: UTF-8 instead of Windows-1251
  std::string table;     // SQL: the table the INSERT statements go to
  std::string title;     // HTML and PDF: the title; spreadsheets: the sheet name
  int dialect = 1;       // of the source: SQL script; dBase (exact numbers held as doubles)
  // The six formats of "Сохранить выделенный текст как ..." as they always were: an empty
  // text is an empty CSV field, like a null.
  bool selectionSave = false;
};

// Writes one file of one format, row by row: begin() once, row() per row, finish() once.
// Only the current row is held, except where the format's structure needs more (the .xls
// workbook, at most 65,536 rows). Every method throws Error: kind FileError when the
// file cannot be written, kind ConvertError when a value does not fit the format (the
// message names the row, the column and the limit). After a throw the file is unfinished
// and is to be removed by the caller.
class TableWriter {
 public:
  virtual ~TableWriter() = default;
  virtual void begin(const std::vector<ExportColumn>& columns) = 0;
  virtual void row(const std::vector<db::Value>& values) = 0;
  virtual void finish() = 0;
};

}  // namespace klonar::formats
