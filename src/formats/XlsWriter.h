#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"
#include "formats/XlsWorkbook.h"

namespace klonar::formats {

// An Excel 97-2003 workbook (.xls, BIFF8) of one sheet, cells typed as SheetCell says. The
// format holds 65,536 rows (the header among them), 256 columns and 32,767 characters in a
// cell: more is refused (Error, kind ConvertError, naming the limit), never cut. The
// workbook is built in memory and written by finish().
class XlsWriter : public TableWriter {
 public:
  XlsWriter(std::ostream& out, const ExportOptions& options);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // The message of a selection or result larger than the format holds.
  static std::string tooManyRows(long long rows, bool header);

 private:
  std::ostream& out_;
  ExportOptions options_;
  XlsWorkbook book_;
  std::vector<ExportColumn> columns_;
  long long rows_ = 0;
};

}  // namespace klonar::formats
