#include "formats/ImportFormat.h"

#include "base/Text.h"
#include "formats/TableReaders.h"
#include "formats/XlsxReader.h"

namespace klonar::formats {

const std::vector<ImportFormatInfo>& importFormats() {
  static const std::vector<ImportFormatInfo> list = {
      {ImportFormat::Csv, "csv", "*.csv *.txt", "Текст с разделителями, CSV (*.csv, *.txt)"},
      {ImportFormat::Xlsx, "xlsx", "*.xlsx", "Книга Excel (*.xlsx)"},
      {ImportFormat::Dbf, "dbf", "*.dbf", "Таблица dBase (*.dbf)"},
      {ImportFormat::Xml, "xml", "*.xml", "Пакет данных XML, файл обновления (*.xml)"},
  };
  return list;
}

const ImportFormatInfo& infoOf(ImportFormat format) {
  for (const ImportFormatInfo& i : importFormats())
    if (i.format == format) return i;
  return importFormats().front();
}

std::optional<ImportFormat> importFormatNamed(std::string_view name) {
  std::string n = text::lowerAscii(text::trim(name));
  if (n == "txt") return ImportFormat::Csv;
  for (const ImportFormatInfo& i : importFormats())
    if (i.name == n) return i.format;
  return std::nullopt;
}

ImportFormat importFormatOf(const std::filesystem::path& file) {
  std::string ext = text::lowerAscii(file.extension().string());
  if (ext == ".xlsx") return ImportFormat::Xlsx;
  if (ext == ".dbf") return ImportFormat::Dbf;
  if (ext == ".xml") return ImportFormat::Xml;
  return ImportFormat::Csv;
}

std::unique_ptr<RowReader> openReader(ImportFormat format, const std::filesystem::path& file,
                                      const CsvOptions& csv) {
  switch (format) {
    case ImportFormat::Xlsx:
      return std::make_unique<XlsxReader>(file, csv.header);
    case ImportFormat::Dbf:
      return std::make_unique<DbfReader>(file);
    case ImportFormat::Xml:
      return std::make_unique<PacketReader>(file);
    case ImportFormat::Csv:
    default:
      return std::make_unique<CsvReader>(file, csv);
  }
}

}  // namespace klonar::formats
