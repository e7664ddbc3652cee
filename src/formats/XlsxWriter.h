#pragma once

#include <filesystem>
#include <memory>

#include "formats/TableWriter.h"

namespace klonar::formats {

class ZipWriter;

// An Office Open XML workbook (.xlsx) of one sheet, streamed row by row into the zip
// archive: cells typed as SheetCell says (numbers, dates in the program's formats, Booleans,
// inline strings). The format holds 1,048,576 rows (the header among them), 16,384 columns
// and 32,767 characters in a cell: more is refused, never cut.
//
// Written here rather than through libxlsxwriter: Debian's build of that library prints
// numbers with 16 significant digits, which changes doubles (0.30000000000000004 becomes
// 0.3) and writes the largest double as a number that reads back as infinity. Numbers here
// carry the shortest digits that read back as the same double.
class XlsxWriter : public TableWriter {
 public:
  static constexpr long long kMaxRows = 1048576;
  static constexpr size_t kMaxColumns = 16384;
  static constexpr size_t kMaxChars = 32767;

  XlsxWriter(const std::filesystem::path& file, const ExportOptions& options);
  ~XlsxWriter() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // "A", "B", ..., "Z", "AA", ...: the letters of a 0-based column.
  static std::string columnLetters(size_t column);

 private:
  void cells(const std::vector<std::string>& xml);

  std::unique_ptr<ZipWriter> zip_;
  ExportOptions options_;
  std::vector<ExportColumn> columns_;
  std::vector<std::string> letters_;
  long long sheetRow_ = 0;
  long long rows_ = 0;
};

}  // namespace klonar::formats
