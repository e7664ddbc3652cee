#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"
#include "generation/DataPacketField.h"
#include "generation/RecordView.h"

namespace klonar::generation {

// Reads an update file (the XML data packet described in DataPacketField.h) as a stream:
// the METADATA when opened, then one ROW per next(), holding only the current row. The
// current row's values are typed by their fields: integers, reals and exact numbers as
// numbers, strings as Windows-1251 text (UTF-8 where a character reference names a
// character Windows-1251 lacks), dates and times, Booleans, blobs decoded from base64.
// Rows that the packet's change log marks as replaced or deleted are passed over.
//
// No value is built beyond what its field can hold: a string longer than its WIDTH in
// characters (without WIDTH, kBlobLimit), a binary string longer than its WIDTH in bytes,
// a blob longer than kBlobLimit bytes. Such a row is handed out with the value left null
// and refusal() saying why, so that it is refused as a row.
//
// Errors throw Error (kind FileError): a file that cannot be read, a file that is not a
// data packet, a value that does not read as its field's type, and a file that ends before
// its closing tags ("truncated"): rows read before the fault have been handed out already.
class DataPacketReader : public RecordView {
 public:
  // The longest blob value built, in bytes.
  static constexpr size_t kBlobLimit = size_t(256) << 20;

  // Opens a file by its native path and reads its METADATA. `name` is the path shown in
  // messages.
  DataPacketReader(const std::filesystem::path& file, std::string name);
  // Reads from a stream (which the reader then owns).
  DataPacketReader(std::unique_ptr<std::istream> in, std::string name);
  ~DataPacketReader() override;

  const std::vector<DataPacketField>& fields() const { return fields_; }
  // Reads the next current ROW. False after the last one, once the closing tags have been
  // read.
  bool next();
  // 1-based number of the current row among all ROWs of the file, the change log's
  // numbering (0 before the first).
  long long rowNumber() const { return rowNumber_; }
  // Moves the current row's values and refusal out without copying them (values gets one
  // per field); the reader keeps what values held and overwrites it with the next row.
  void takeRow(std::vector<db::Value>& values, std::optional<Error>& refusal);

  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  const std::string& fieldName(int index) const override { return fields_.at(index).name; }
  int fieldIndex(std::string_view name) const override;
  const db::Value& value(int index) const override { return row_.at(index); }
  const Error* refusal() const override { return refusal_ ? &*refusal_ : nullptr; }

 private:
  struct Tag;
  class Scanner;

  void readMetadata();
  void readField(const Tag& tag);
  void readChangeLog(const std::string& log);
  // Reads the ROW's values; false when the row is not current (replaced or deleted).
  bool readRow(const Tag& tag);
  db::Value parseValue(const DataPacketField& field, std::string_view raw) const;
  [[noreturn]] void corrupt(const std::string& what) const;
  std::string decodeName(std::string_view raw) const;
  // The field an attribute of a ROW names, -1 for none.
  int fieldOfAttribute(const std::string& rawName);
  // The most bytes an attribute value may take in the file.
  size_t rawLimit(const std::string& tag, const std::string& attribute);
  size_t valueLimit(const DataPacketField& field) const;
  void refuse(const DataPacketField& field, size_t limit);

  std::string name_;
  std::unique_ptr<Scanner> scanner_;
  bool utf8_ = false;
  bool finished_ = false;
  long long rowNumber_ = 0;
  std::vector<DataPacketField> fields_;
  std::vector<db::Value> row_;
  std::optional<Error> refusal_;
  std::unordered_map<std::string, int> byRawName_;
  bool hasChangeLog_ = false;
  std::unordered_set<long long> dropped_;  // rows the change log replaces or deletes
};

}  // namespace klonar::generation
