#pragma once

#include <filesystem>
#include <memory>

#include "formats/TableWriter.h"

namespace klonar::formats {

class ZipWriter;

// An OpenDocument spreadsheet (.ods) of one table, streamed row by row into content.xml:
// floats, dates and times (in the real calendar, any year, fractions to ten-thousandths),
// Booleans and strings, each cell with its value and the text the grid shows. Blanks, tabs
// and line breaks inside a string are the format's own elements; a CR LF is one line
// break.
class OdsWriter : public TableWriter {
 public:
  OdsWriter(const std::filesystem::path& file, const ExportOptions& options);
  ~OdsWriter() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // The paragraph of a string: <text:p> with <text:s/>, <text:tab/>, <text:line-break/>.
  static std::string paragraph(std::string_view utf8);

 private:
  std::unique_ptr<ZipWriter> zip_;
  ExportOptions options_;
};

}  // namespace klonar::formats
