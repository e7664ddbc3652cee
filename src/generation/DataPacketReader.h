#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"
#include "generation/DataPacketField.h"
#include "generation/RecordView.h"

namespace klonar::generation {

class DataPacketParser;

// What the reader throws for a file that is not a whole data packet matching its own
// METADATA (kind FileError); a file it cannot open is a plain Error.
class DamagedPacket : public Error {
 public:
  explicit DamagedPacket(std::string message) : Error(ErrorKind::File, std::move(message)) {}
};

// Reads an update file (the XML data packet described in DataPacketField.h) as a stream:
// the METADATA when opened, then one ROW per next(), holding only the current row. The
// current row's values are typed by their fields: integers, reals and exact numbers as
// numbers, strings as Windows-1251 text (UTF-8 where a character reference names a
// character Windows-1251 lacks), dates and times, Booleans, blobs decoded from base64.
// Rows that the packet's change log marks as replaced or deleted are passed over.
//
// The file goes through an XML parser (libxml2) and must be well-formed: one DATAPACKET
// holding its METADATA (FIELDS, PARAMS) and then its ROWDATA of ROW elements, nothing but
// blanks and comments between the elements, nothing after the packet, no document type
// declaration. Each ROW must match the METADATA: an attribute per field it has a value
// for (or RowState), every value of its field's form. Memos are base64 in the classic form
// (our files follow it); in the form of another writer (a FIELD with a "fieldname"
// attribute, or "width", "subtype" or "decimals" not in upper case) memos are the text
// itself. Whether a value looks like base64 decides nothing. The file's encoding is its
// declaration's, Windows-1251 or UTF-8 (Windows-1251 when it declares none).
//
// The values of the rows are read by the reader itself, beside the parser (which sees them
// empty), so that no value is built beyond what its field can hold: a string longer than
// its WIDTH in characters (without WIDTH, kBlobLimit), a binary string longer than its
// WIDTH in bytes, a blob longer than kBlobLimit bytes. Such a row is handed out with the
// value left null and refusal() saying why, so that it is refused as a row. In them the
// reader takes the character references our files write for control characters, which
// XML 1.0 itself does not allow.
//
// Errors throw DamagedPacket naming the file, the line and the reason: a file that cannot be
// read, one that is not well-formed or not a data packet, a ROW that does not match the
// METADATA, a value that does not read as its field's type, and a file that ends before
// its closing tags ("файл обрывается"). Rows read before the fault have been handed out
// already: a caller that loads them undoes the table. A file that cannot be opened throws
// Error (kind FileError); a parser out of memory, std::bad_alloc.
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
  DataPacketReader(DataPacketReader&&) noexcept;

  const std::vector<DataPacketField>& fields() const;
  // Reads the next current ROW. False after the last one, once the rest of the file has
  // been read and found whole.
  bool next();
  // 1-based number of the current row among all ROWs of the file, the change log's
  // numbering (0 before the first).
  long long rowNumber() const { return rowNumber_; }
  // Moves the current row's values and refusal out without copying them (values gets one
  // per field); the reader keeps what values held and overwrites it with the next row.
  void takeRow(std::vector<db::Value>& values, std::optional<Error>& refusal);

  int fieldCount() const override { return static_cast<int>(fields().size()); }
  const std::string& fieldName(int index) const override { return fields().at(index).name; }
  int fieldIndex(std::string_view name) const override;
  const db::Value& value(int index) const override { return row_.at(index); }
  const Error* refusal() const override { return refusal_ ? &*refusal_ : nullptr; }

 private:
  std::unique_ptr<DataPacketParser> parser_;
  long long rowNumber_ = 0;
  std::vector<db::Value> row_;
  std::optional<Error> refusal_;
};

}  // namespace klonar::generation
