#pragma once

#include <iosfwd>
#include <memory>

#include "formats/TableWriter.h"

namespace klonar::generation {
class DataPacketWriter;
}

namespace klonar::formats {

// The XML data packet of the update files (generation/DataPacketField.h), so that
// `klonar-cli import-update` and the import wizard read the export back: fields typed by
// their columns, nulls left out, memos in base64.
class PacketWriter : public TableWriter {
 public:
  // dialect: of the source; an exact number of eight bytes in dialect 1 is held as a double
  // and goes as one ("r8"), so that no digit of it is rounded to its scale.
  PacketWriter(std::ostream& out, int dialect);
  ~PacketWriter() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

 private:
  std::ostream& out_;
  int dialect_;
  std::unique_ptr<generation::DataPacketWriter> writer_;
};

}  // namespace klonar::formats
