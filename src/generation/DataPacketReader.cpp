#include "generation/DataPacketReader.h"

#include <fstream>

#include "generation/DataPacketParser.h"

namespace klonar::generation {
namespace {

std::unique_ptr<std::istream> openFile(const std::filesystem::path& file, const std::string& name) {
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) throw Error(ErrorKind::File, "Не удаётся открыть файл обновления " + name);
  return in;
}

}  // namespace

DataPacketReader::DataPacketReader(const std::filesystem::path& file, std::string name)
    : DataPacketReader(openFile(file, name), name) {}

DataPacketReader::DataPacketReader(std::unique_ptr<std::istream> in, std::string name)
    : parser_(std::make_unique<DataPacketParser>(std::move(in), std::move(name))) {
  row_.assign(parser_->fields().size(), db::Value());
}

DataPacketReader::~DataPacketReader() = default;
DataPacketReader::DataPacketReader(DataPacketReader&&) noexcept = default;

const std::vector<DataPacketField>& DataPacketReader::fields() const {
  return parser_->fields();
}

int DataPacketReader::fieldIndex(std::string_view name) const {
  return parser_->fieldIndex(name);
}

bool DataPacketReader::next() {
  DataPacketParser::Row row;
  row.values.swap(row_);
  if (!parser_->next(row)) {
    row_.assign(fields().size(), db::Value());
    refusal_.reset();
    return false;
  }
  rowNumber_ = row.number;
  row_.swap(row.values);
  refusal_ = std::move(row.refusal);
  return true;
}

void DataPacketReader::takeRow(std::vector<db::Value>& values, std::optional<Error>& refusal) {
  values.resize(row_.size());
  row_.swap(values);
  refusal = std::move(refusal_);
  refusal_.reset();
}

}  // namespace klonar::generation
