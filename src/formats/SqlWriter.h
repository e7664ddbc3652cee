#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"

namespace klonar::formats {

// An SQL script of INSERT statements that isql runs as it stands: the dialect first, one
// INSERT per row into the table of ExportOptions::table (column names as the fields are
// named), COMMIT at the end. Text literals carry the _UTF8 introducer, so every character
// arrives whatever the client's character set; text longer than a literal holds goes as a
// concatenation of literals cast to a blob. Timestamps keep their ten-thousandths.
class SqlWriter : public TableWriter {
 public:
  SqlWriter(std::ostream& out, const ExportOptions& options);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // A value as an SQL literal of that column.
  static std::string literal(const db::Value& v, const db::ColumnInfo& column, int dialect);

 private:
  std::ostream& out_;
  ExportOptions options_;
  std::vector<db::ColumnInfo> columns_;
  std::string head_;
};

}  // namespace klonar::formats
