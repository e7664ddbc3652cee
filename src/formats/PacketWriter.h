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
  explicit PacketWriter(std::ostream& out);
  ~PacketWriter() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

 private:
  std::ostream& out_;
  std::unique_ptr<generation::DataPacketWriter> writer_;
};

}  // namespace klonar::formats
