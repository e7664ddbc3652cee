#include "formats/TableReaders.h"

#include <optional>

#include "base/Error.h"
#include "base/Text.h"
#include "generation/DataPacketReader.h"
#include "generation/DbfTable.h"

namespace klonar::formats {

DbfReader::DbfReader(const std::filesystem::path& file)
    : table_(std::make_unique<generation::DbfTable>(file)) {
  for (int f = 0; f < table_->fieldCount(); ++f)
    columns_.push_back(table_->field(f).name);
  total_ = table_->recordCount();
}

DbfReader::~DbfReader() = default;

bool DbfReader::next() {
  if (started_) table_->next();
  started_ = true;
  if (table_->eof()) return false;
  ++line_;
  values_.assign(columns_.size(), db::Value());
  for (int f = 0; f < table_->fieldCount(); ++f) {
    db::Value v = table_->value(f);
    if (v.kind() == db::Value::Kind::Text) {
      std::string raw = v.raw();
      while (!raw.empty() && raw.back() == ' ')
        raw.pop_back();
      v = db::Value::bytes(std::move(raw), v.encoding());
    }
    values_[static_cast<size_t>(f)] = std::move(v);
  }
  return true;
}

PacketReader::PacketReader(const std::filesystem::path& file)
    : reader_(std::make_unique<generation::DataPacketReader>(file, file.string())) {
  for (const auto& f : reader_->fields())
    columns_.push_back(f.name);
}

PacketReader::~PacketReader() = default;

bool PacketReader::next() {
  if (!reader_->next()) return false;
  line_ = reader_->rowNumber();
  std::optional<Error> why;
  reader_->takeRow(values_, why);
  refusal_ = why ? why->what() : "";
  return true;
}

}  // namespace klonar::formats
