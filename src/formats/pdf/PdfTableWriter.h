#pragma once

#include <memory>
#include <string>

#include "formats/PdfTable.h"

class QPdfWriter;

namespace klonar::formats::pdf {

class TablePages;

// A PDF file (A4, margins of 15 mm, Qt's PDF writer) holding a table laid out by TablePages,
// on landscape pages when the columns are wider than a portrait one. The page footer shows
// the date of the export.
class PdfTableWriter : public PdfTable {
 public:
  PdfTableWriter(const std::string& path, const std::string& title, bool header);
  ~PdfTableWriter() override;

  void begin(const std::vector<Column>& columns) override;
  void row(const std::vector<std::string>& cells) override;
  void finish() override;

 private:
  std::string path_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<TablePages> pages_;
};

}  // namespace klonar::formats::pdf
