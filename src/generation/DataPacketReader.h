#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Value.h"
#include "generation/DataPacketField.h"
#include "generation/RecordView.h"

namespace klonar::generation {

// Reads an update file (the XML data packet described in DataPacketField.h) as a stream:
// the METADATA when opened, then one ROW per next(), holding only the current row. The
// current row's values are typed by their fields: integers, reals and exact numbers as
// numbers, strings as Windows-1251 text (UTF-8 where a character reference names a
// character Windows-1251 lacks), dates and times, Booleans, blobs decoded from base64.
//
// Errors throw Error (kind FileError): a file that cannot be read, a file that is not a
// data packet, a value that does not fit its field, and a file that ends before its
// closing tags ("truncated"): rows read before the fault have been handed out already.
class DataPacketReader : public RecordView {
 public:
  // Opens a file by its native path and reads its METADATA. `name` is the path shown in
  // messages.
  DataPacketReader(const std::filesystem::path& file, std::string name);
  // Reads from a stream (which the reader then owns).
  DataPacketReader(std::unique_ptr<std::istream> in, std::string name);
  ~DataPacketReader() override;

  const std::vector<DataPacketField>& fields() const { return fields_; }
  // Reads the next ROW. False after the last one, once the closing tags have been read.
  bool next();
  // 1-based number of the current row (0 before the first).
  long long rowNumber() const { return rowNumber_; }

  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  const std::string& fieldName(int index) const override { return fields_.at(index).name; }
  int fieldIndex(std::string_view name) const override;
  const db::Value& value(int index) const override { return row_.at(index); }

 private:
  struct Tag;
  class Scanner;

  void readMetadata();
  void readField(const Tag& tag);
  void readRow(const Tag& tag);
  db::Value parseValue(const DataPacketField& field, std::string_view raw) const;
  [[noreturn]] void corrupt(const std::string& what) const;
  std::string decodeName(std::string_view raw) const;

  std::string name_;
  std::unique_ptr<Scanner> scanner_;
  bool utf8_ = false;
  bool finished_ = false;
  long long rowNumber_ = 0;
  std::vector<DataPacketField> fields_;
  std::vector<db::Value> row_;
  std::unordered_map<std::string, int> byRawName_;
};

}  // namespace klonar::generation
