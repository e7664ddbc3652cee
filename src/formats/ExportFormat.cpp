#include "formats/ExportFormat.h"

#include <cstring>
#include <fstream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/DbfWriter.h"
#include "formats/DelimitedWriter.h"
#include "formats/HtmlWriter.h"
#include "formats/JsonWriter.h"
#include "formats/OdsWriter.h"
#include "formats/PacketWriter.h"
#include "formats/RtfWriter.h"
#include "formats/SqlWriter.h"
#include "formats/XlsWriter.h"
#include "formats/XlsxWriter.h"

namespace klonar::formats {

namespace {

PdfWriterFactory& pdfFactory() {
  static PdfWriterFactory factory;
  return factory;
}

// A writer onto a stream that it owns together with the file: errors of the stream (a full
// disk) are reported after each row and when the file is finished.
template <typename W>
class FileStreamWriter : public TableWriter {
 public:
  template <typename... Args>
  FileStreamWriter(const std::filesystem::path& file, Args&&... args)
      : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) fail(std::strerror(errno));
    writer_ = std::make_unique<W>(out_, std::forward<Args>(args)...);
  }
  void begin(const std::vector<ExportColumn>& columns) override {
    writer_->begin(columns);
    check();
  }
  void row(const std::vector<db::Value>& values) override {
    writer_->row(values);
    check();
  }
  void finish() override {
    writer_->finish();
    out_.close();
    check();
  }

 private:
  void check() {
    if (!out_) fail("ошибка записи (нет места на диске?)");
  }
  [[noreturn]] void fail(const std::string& why) {
    throw Error(ErrorKind::File, "Не удаётся записать файл " + file_.string() + ": " + why);
  }
  std::filesystem::path file_;
  std::ofstream out_;
  std::unique_ptr<W> writer_;
};

}  // namespace

const std::vector<ExportFormatInfo>& exportFormats() {
  static const std::vector<ExportFormatInfo> list = {
      {ExportFormat::Text, "txt", "txt", "Текст с табуляциями (*.txt)"},
      {ExportFormat::Csv, "csv", "csv", "Значения через разделитель, CSV (*.csv)"},
      {ExportFormat::Html, "htm", "htm", "Страница HTML (*.htm)"},
      {ExportFormat::Rtf, "rtf", "rtf", "Документ RTF (*.rtf)"},
      {ExportFormat::Xls, "xls", "xls", "Книга Excel 97-2003 (*.xls)"},
      {ExportFormat::Xlsx, "xlsx", "xlsx", "Книга Excel (*.xlsx)"},
      {ExportFormat::Ods, "ods", "ods", "Таблица OpenDocument (*.ods)"},
      {ExportFormat::Xml, "xml", "xml", "Пакет данных XML, файл обновления (*.xml)"},
      {ExportFormat::Json, "json", "json", "JSON (*.json)"},
      {ExportFormat::Sql, "sql", "sql", "SQL-скрипт INSERT (*.sql)"},
      {ExportFormat::Dbf, "dbf", "dbf", "Таблица dBase (*.dbf)"},
      {ExportFormat::Pdf, "pdf", "pdf", "Документ PDF (*.pdf)"},
  };
  return list;
}

const ExportFormatInfo& infoOf(ExportFormat format) {
  for (const ExportFormatInfo& i : exportFormats())
    if (i.format == format) return i;
  return exportFormats().front();
}

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
  std::string n = text::lowerAscii(text::trim(name));
  if (!n.empty() && n[0] == '.') n.erase(0, 1);
  if (n == "html") n = "htm";
  for (const ExportFormatInfo& i : exportFormats())
    if (i.name == n || i.extension == n) return i.format;
  return std::nullopt;
}

void setPdfWriterFactory(PdfWriterFactory factory) {
  pdfFactory() = std::move(factory);
}

bool hasPdfWriter() {
  return static_cast<bool>(pdfFactory());
}

std::unique_ptr<TableWriter> makeWriter(ExportFormat format, const std::filesystem::path& file,
                                        const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Text:
      return std::make_unique<FileStreamWriter<DelimitedWriter>>(file, '\t', options);
    case ExportFormat::Csv:
      return std::make_unique<FileStreamWriter<DelimitedWriter>>(file, options.separator, options);
    case ExportFormat::Html:
      return std::make_unique<FileStreamWriter<HtmlWriter>>(file, options);
    case ExportFormat::Rtf:
      return std::make_unique<FileStreamWriter<RtfWriter>>(file, options);
    case ExportFormat::Xls:
      return std::make_unique<FileStreamWriter<XlsWriter>>(file, options);
    case ExportFormat::Xlsx:
      return std::make_unique<XlsxWriter>(file, options);
    case ExportFormat::Ods:
      return std::make_unique<OdsWriter>(file, options);
    case ExportFormat::Xml:
      return std::make_unique<FileStreamWriter<PacketWriter>>(file, options.dialect);
    case ExportFormat::Json:
      return std::make_unique<FileStreamWriter<JsonWriter>>(file);
    case ExportFormat::Sql:
      return std::make_unique<FileStreamWriter<SqlWriter>>(file, options);
    case ExportFormat::Dbf:
      return std::make_unique<DbfWriter>(file, options);
    case ExportFormat::Pdf:
      if (!pdfFactory())
        throw Error(ErrorKind::File, "Запись PDF недоступна: не найден модуль klonar-pdf");
      return pdfFactory()(file, options);
  }
  throw Error(ErrorKind::File, "Неизвестный формат экспорта");
}

std::vector<std::filesystem::path> sideFilesOf(const TableWriter& writer) {
  if (auto* dbf = dynamic_cast<const DbfWriter*>(&writer)) return dbf->sideFiles();
  return {};
}

}  // namespace klonar::formats
