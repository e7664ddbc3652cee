#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "db/Value.h"
#include "generation/DataPacketField.h"

namespace klonar::generation {

// Writes an update file (the XML data packet described in DataPacketField.h) row by row to
// a stream: the header and the METADATA when made, one ROW per writeRow, the closing tags
// with finish(). Only the current row is held in memory. The stream must outlive the
// writer.
class DataPacketWriter {
 public:
  DataPacketWriter(std::ostream& out, std::vector<DataPacketField> fields);

  // One value per field, in field order; null values are left out of the ROW.
  void writeRow(const std::vector<db::Value>& row);
  void finish();

  const std::vector<DataPacketField>& fields() const { return fields_; }

  // The attribute text of a value of that field (escaped, Windows-1251), as written into
  // a ROW.
  static std::string attributeText(const DataPacketField& field, const db::Value& value);

 private:
  static void appendValue(std::string& out, const DataPacketField& field, const db::Value& v);
  void flushIfFull(bool force);

  std::ostream& out_;
  std::vector<DataPacketField> fields_;
  std::vector<std::string> names_;  // the escaped attribute names
  std::string buffer_;
};

}  // namespace klonar::generation
