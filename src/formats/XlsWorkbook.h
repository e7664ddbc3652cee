#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::formats {

// An Excel 97-2003 workbook (.xls) with one sheet: BIFF8 records in the "Workbook" stream
// of an OLE compound file, as Excel and LibreOffice read them. Cells are strings (shared
// string table), numbers shown in a number format, or Booleans; empty cells are left out.
class XlsWorkbook {
 public:
  // How a number cell shows its value. Dates and times are numbers of days since
  // 30.12.1899 (the workbook's 1900 date system, valid from 01.03.1900).
  enum class Format { General, Date, DateTime, DateTimeMs, Time, TimeMs };
  struct Cell {
    std::string text;  // UTF-8
    bool number = false;
    double value = 0;
    bool empty = false;
    Format format = Format::General;  // of a number
    bool boolean = false;             // a Boolean cell: value 0 or 1
  };

  // What the format holds: rows and columns of a sheet, characters of a text cell.
  static constexpr size_t kMaxRows = 65536;
  static constexpr size_t kMaxColumns = 256;
  static constexpr size_t kMaxChars = 32767;

  explicit XlsWorkbook(std::string sheetName = "Sheet1") : sheet_(std::move(sheetName)) {}
  // Rows of cells, the first row first. At most kMaxRows rows, kMaxColumns columns and
  // kMaxChars characters of a text are kept: the caller refuses more.
  void addRow(std::vector<Cell> row) { rows_.push_back(std::move(row)); }
  // The file's bytes.
  std::string bytes() const;

  // The BIFF8 record stream alone (the "Workbook" stream).
  std::string workbookStream() const;
  // A compound file holding one stream named "Workbook".
  static std::string compoundFile(const std::string& workbook);

 private:
  std::string sheet_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace klonar::formats
