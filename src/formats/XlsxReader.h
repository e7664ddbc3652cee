#pragma once

#include <deque>
#include <filesystem>
#include <memory>

#include "formats/RowReader.h"

namespace klonar::formats {

class ZipReader;

// The first sheet of an Office Open XML workbook (.xlsx), read row by row as its XML is
// unpacked (expat): shared and inline strings as texts, numbers as doubles, cells whose
// number format shows a date or time as dates, timestamps and times, Booleans. With a
// header the first row names the columns; without one they are named by their letters.
class XlsxReader : public RowReader {
 public:
  XlsxReader(const std::filesystem::path& file, bool header);
  ~XlsxReader() override;

  bool next() override;
  long long total() override { return total_; }

  struct Cell {
    size_t column = 0;
    db::Value value;
  };
  struct Row {
    long long number = 0;
    std::vector<Cell> cells;
  };

 private:
  struct Parser;
  bool fill();
  void take(const Row& row);

  std::unique_ptr<ZipReader> zip_;
  std::unique_ptr<Parser> parser_;
  std::deque<Row> rows_;
  bool finished_ = false;
  long long total_ = -1;
  std::filesystem::path file_;
};

}  // namespace klonar::formats
