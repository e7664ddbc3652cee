#pragma once

#include <memory>

#include "formats/PdfTable.h"
#include "formats/TableWriter.h"

namespace klonar::formats {

// The PDF export over a PdfTable: cells as the grid shows them (cellText), column widths
// from the grid or, without one, from each column's type and size. The table's errors
// become Error (kind FileError).
class PdfExport : public TableWriter {
 public:
  explicit PdfExport(std::unique_ptr<PdfTable> table);
  ~PdfExport() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // The width in screen pixels a grid gives a column of that description.
  static int defaultWidth(const db::ColumnInfo& column, const std::string& title);

 private:
  template <typename F>
  void guarded(F f);
  std::unique_ptr<PdfTable> table_;
  std::vector<std::string> cells_;
};

// Registers the PDF export with a table maker (the Qt program's own, or the module's
// entry of the command line).
void usePdfTables(KlonarPdfOpen open);

}  // namespace klonar::formats
