#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/TableWriter.h"

namespace klonar::formats {

// The twelve formats of "Экспорт данных (в 12 различных форматов)" and `klonar-cli export`.
enum class ExportFormat { Text, Csv, Html, Rtf, Xls, Xlsx, Ods, Xml, Json, Sql, Dbf, Pdf };

struct ExportFormatInfo {
  ExportFormat format;
  std::string name;       // the command line's name: "txt", "csv", ..., "pdf"
  std::string extension;  // of the file, without the dot
  std::string caption;    // as the dialog lists it
};

// The twelve in the dialog's order.
const std::vector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& infoOf(ExportFormat format);
// By command-line name or extension, ignoring case.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);

// Makes the PDF writer: the Qt program registers its own, the command line the one of the
// PDF module it loads (the core links no Qt).
using PdfWriterFactory =
    std::function<std::unique_ptr<TableWriter>(const std::filesystem::path&, const ExportOptions&)>;
void setPdfWriterFactory(PdfWriterFactory factory);
bool hasPdfWriter();

// A writer of the format onto the native file (created or replaced), with the stream it
// owns. Throws Error (kind FileError) when the file cannot be created, and when no PDF
// writer is registered.
std::unique_ptr<TableWriter> makeWriter(ExportFormat format, const std::filesystem::path& file,
                                        const ExportOptions& options);
// The files the writer put beside the one it was made for (a dBase table's memo and code
// page files).
std::vector<std::filesystem::path> sideFilesOf(const TableWriter& writer);

}  // namespace klonar::formats
