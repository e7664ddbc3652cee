#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"

namespace klonar::formats {

// An HTML page in UTF-8 holding one table: the titles as header cells, numbers aligned to
// the right. Cells keep their blanks, tabs and line breaks as the grid shows them
// (white-space: pre-wrap); a CR is written as a character reference so that a parser gets
// the text back as it was.
class HtmlWriter : public TableWriter {
 public:
  HtmlWriter(std::ostream& out, const ExportOptions& options);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  static std::string escaped(std::string_view s);

 private:
  std::ostream& out_;
  ExportOptions options_;
  std::vector<bool> right_;
};

}  // namespace klonar::formats
