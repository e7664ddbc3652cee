#include "formats/PacketWriter.h"

#include <ostream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "generation/DataPacketWriter.h"

namespace klonar::formats {

PacketWriter::PacketWriter(std::ostream& out, int dialect) : out_(out), dialect_(dialect) {}
PacketWriter::~PacketWriter() = default;

void PacketWriter::begin(const std::vector<ExportColumn>& columns) {
  std::vector<generation::DataPacketField> fields;
  for (const ExportColumn& c : columns) {
    db::ColumnInfo info = c.info;
    info.name = c.name;
    if (info.type == db::FieldType::Numeric && info.size == 8 && dialect_ < 3)
      info.type = db::FieldType::Double;
    fields.push_back(generation::DataPacketField::of(info));
  }
  writer_ = std::make_unique<generation::DataPacketWriter>(out_, std::move(fields));
}

void PacketWriter::row(const std::vector<db::Value>& values) {
  writer_->writeRow(values);
}

void PacketWriter::finish() {
  writer_->finish();
  out_.flush();
}

}  // namespace klonar::formats
