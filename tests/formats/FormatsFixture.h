#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "formats/ExportFormat.h"
#include "formats/ImportFormat.h"
#include "formats/Importer.h"
#include "formats/TableWriter.h"
#include "support/TempDatabase.h"

namespace klonar::framework {
class Log;
}

namespace klonar::test {

// Exports the rows of the select through the connection in the format to the file, each
// column titled by its name. Throws what the export throws.
void exportSelect(db::Connection& c, const std::string& select, formats::ExportFormat format,
                  const std::string& path, const formats::ExportOptions& options = {});

// The fixture of the format tests: one dialect-1 database (default character set WIN1251)
// with the table CASES, one row per case:
//   1: the largest INTEGER, an exact NUMERIC(9,2), 2.675 in a double-backed NUMERIC(15,2),
//      0.1+0.2, a timestamp with ten-thousandths, "=1+1", Cyrillic and CJK text in the UTF8
//      column, a memo with a line break
//   2: the smallest INTEGER, -0.01, 86292.9375, the largest double, a date before 1900,
//      "00123", a euro sign and a character beyond the BMP
//   3: nulls, an empty text and an empty memo
//   4: zeros, 1/3, the smallest double, 31.12.9999 23:59:59.9999, blanks inside and around
//   5: a memo of 40,000 characters
// and an empty table BACK of the same columns for round trips. Connections read it
// through UTF8.
class FormatsFixture {
 public:
  FormatsFixture();
  const TempDatabase& database() const { return db_; }
  db::Connection& connection() { return *c_; }

  // Exports `select * from CASES <where> order by ID` in the format to a file of the
  // folder; the path. Throws what the export throws.
  std::string exportCases(formats::ExportFormat format, const std::string& file,
                          formats::ExportOptions options = {}, const std::string& where = "",
                          const std::string& table = "CASES", db::Connection* through = nullptr);
  // Empties BACK and loads the file in the format into it, columns by name, stopping at the
  // first refused row; the log gets the import's lines.
  formats::ImportResult loadBack(formats::ImportFormat format, const std::string& file,
                                 framework::Log& log);
  // Every row of the table as the CSV export writes it (UTF-8, header left out): the
  // shortest digits of every double, so that equal texts are equal values.
  // Through another connection when given.
  std::string csvOf(const std::string& table, db::Connection* through = nullptr);
  // The DDL of the table BACK.
  static std::string backDdl();
  const platform::TempFolder& folder() const { return folder_; }

 private:
  TempDatabase db_;
  std::unique_ptr<db::Connection> c_;
  platform::TempFolder folder_;
};

}  // namespace klonar::test
