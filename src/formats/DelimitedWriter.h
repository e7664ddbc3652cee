#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"

namespace klonar::formats {

// Text with tabs (.txt) and comma separated values (.csv, RFC 4180): one line per row ended by
// CR LF, the titles first. A cell holding the separator, the quote, CR or LF is quoted, its
// quotes doubled; an empty text is an empty quoted cell, a null an empty one. UTF-8 files
// start with a byte order mark (so spreadsheets recognise them); Windows-1251 files refuse
// a character the code page lacks.
//
// With ExportOptions::selectionSave the text file is the one "Сохранить выделенный текст как
// ..." always wrote: tabs within a cell become blanks and nothing is quoted; CSV then
// writes an empty text like a null.
class DelimitedWriter : public TableWriter {
 public:
  DelimitedWriter(std::ostream& out, char separator, const ExportOptions& options);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

 private:
  std::string cell(const std::string& text, bool null) const;
  void line(const std::string& utf8, const std::string& where);

  std::ostream& out_;
  char separator_;
  ExportOptions options_;
  std::vector<ExportColumn> columns_;
  long long rows_ = 0;
};

}  // namespace klonar::formats
