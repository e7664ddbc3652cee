#pragma once

#include <filesystem>
#include <fstream>

#include "formats/RowReader.h"

namespace klonar::formats {

// How a delimited text file is laid out.
struct CsvOptions {
  char separator = ',';  // ',' ';' or '\t'
  char quote = '"';
  bool utf8 = false;   // else Windows-1251; a UTF-8 byte order mark decides by itself
  bool header = true;  // the first row names the columns
};

// A delimited text file (CSV of RFC 4180, or text with tabs) read record by record: quoted
// fields may hold the separator, doubled quotes and line breaks. An empty quoted field is
// an empty text, an empty unquoted one a null (as the export writes them); values are
// texts, typed by the column they go to.
class CsvReader : public RowReader {
 public:
  CsvReader(const std::filesystem::path& file, const CsvOptions& options);

  bool next() override;
  long long total() override;

 private:
  // The next record's fields into `out`; false at the end of the file.
  bool record(std::vector<std::string>& out, std::vector<bool>& quoted);
  int get();

  std::filesystem::path file_;
  CsvOptions options_;
  std::ifstream in_;
  long long physicalLine_ = 1;
  long long total_ = -2;
  bool utf8_ = false;
};

}  // namespace klonar::formats
