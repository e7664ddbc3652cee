#pragma once

#include <filesystem>
#include <memory>

#include "formats/RowReader.h"

namespace klonar::generation {
class DataPacketReader;
class DbfTable;
}  // namespace klonar::generation

namespace klonar::formats {

// A dBase table (.dbf with its memo file) through DbfTable: its fields name the columns,
// values are typed by them; the blanks that pad a character field are no part of its value.
class DbfReader : public RowReader {
 public:
  explicit DbfReader(const std::filesystem::path& file);
  ~DbfReader() override;
  bool next() override;
  long long total() override { return total_; }

 private:
  std::unique_ptr<generation::DbfTable> table_;
  long long total_ = -1;
  bool started_ = false;
};

// An XML data packet (the update files) through DataPacketReader: its fields name the
// columns, values are typed by them; a value too long for its field refuses its row.
class PacketReader : public RowReader {
 public:
  explicit PacketReader(const std::filesystem::path& file);
  ~PacketReader() override;
  bool next() override;

 private:
  std::unique_ptr<generation::DataPacketReader> reader_;
};

}  // namespace klonar::formats
