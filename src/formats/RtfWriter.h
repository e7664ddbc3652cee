#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"

namespace klonar::formats {

// A Rich Text document in Windows-1251 (\ansicpg1251) holding one table with borders, the
// titles in bold. Tabs are \tab, line breaks \line; a character outside the code page is
// written as its Unicode code (\uN with "?" for readers that lack Unicode), so every
// character of the grid arrives.
class RtfWriter : public TableWriter {
 public:
  RtfWriter(std::ostream& out, const ExportOptions& options);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  static std::string escaped(std::string_view utf8);

 private:
  void tableRow(const std::vector<std::string>& cells, bool bold);

  std::ostream& out_;
  ExportOptions options_;
  size_t columns_ = 0;
};

}  // namespace klonar::formats
