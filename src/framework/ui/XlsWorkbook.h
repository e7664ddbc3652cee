#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::framework::ui {

// An Excel 97-2003 workbook (.xls) with one sheet: BIFF8 records in the "Workbook" stream
// of an OLE compound file, as Excel and LibreOffice read them. Cells are strings (shared
// string table) or numbers; empty cells are left out.
class XlsWorkbook {
 public:
  struct Cell {
    std::string text;  // UTF-8
    bool number = false;
    double value = 0;
    bool empty = false;
  };

  explicit XlsWorkbook(std::string sheetName = "Sheet1") : sheet_(std::move(sheetName)) {}
  // Rows of cells, the first row first. At most 65536 rows and 256 columns are kept.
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

}  // namespace klonar::framework::ui
