#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::db {
class DataSet;
}

namespace klonar::framework::ui {

// A part of a grid as the exporters write it: column titles, the fields behind them, and
// the cells as text (null cells apart).
struct ExportTable {
  std::vector<std::string> titles;
  std::vector<std::string> fields;
  std::vector<db::FieldType> types;
  std::vector<int> sizes;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<bool>> nulls;  // same shape as rows; empty means no nulls
  bool isNull(size_t row, size_t col) const {
    return row < nulls.size() && col < nulls[row].size() && nulls[row][col];
  }
};

// The six formats of "Сохранить выделенный текст как ..." over a table of texts, and the
// readers of "&Загрузить информацию из файла ...". Tab-separated text, CSV, HTML, RTF and
// the Excel 97-2003 workbook are the export writers of src/formats in the selection save's
// form (formats::ExportOptions::selectionSave), each cell's text read back as a value of its
// column's type; the program's own dataset file (.VCLDBIF) keeps the field types and null
// values for loading back. A table the format cannot hold (more rows than an .xls sheet, a
// character outside Windows-1251 in a text file) throws Error (kind ConvertError).
class GridExport {
 public:
  // The rows and fields of a dataset, every row, every field in order.
  static ExportTable fromDataSet(db::DataSet& ds);
  // A value as the exports show it (formats::cellText): the program's text, doubles with
  // the shortest digits that read back the same, times with their fraction of a second.
  static std::string cellText(const db::Value& v);

  static std::string text(const ExportTable& t);
  static std::string csv(const ExportTable& t);
  static std::string html(const ExportTable& t, std::string_view title = {});
  static std::string rtf(const ExportTable& t);
  static std::string xls(const ExportTable& t, std::string_view sheetName = "Sheet1");
  static std::string dataSetFile(const ExportTable& t);
  // The bytes of format i (1-based, the order of SelectionExport::formats()).
  static std::string format(int filterIndex, const ExportTable& t);

  // Tab-separated text whose first line holds the titles (Windows-1251, CR LF or LF).
  static ExportTable readText(std::string_view bytes);
  // The program's dataset file. Throws Error (kind ConvertError) when the bytes are not one.
  static ExportTable readDataSetFile(std::string_view bytes);
  // Appends the rows to the dataset: each column goes to the field of its name (else of its
  // title, ignoring case); columns that match no field are left out. Every row is posted.
  // Returns the rows appended.
  static int appendTo(db::DataSet& ds, const ExportTable& t);
};

}  // namespace klonar::framework::ui
