#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CsvReader.h"
#include "formats/RowReader.h"

namespace klonar::formats {

// The four formats of "Импорт данных (из 4 различных форматов)" and `klonar-cli import`.
enum class ImportFormat { Csv, Xlsx, Dbf, Xml };

struct ImportFormatInfo {
  ImportFormat format;
  std::string name;        // the command line's name: "csv", "xlsx", "dbf", "xml"
  std::string extensions;  // of its files, as a filter lists them ("*.csv *.txt")
  std::string caption;     // as the wizard lists it
};

const std::vector<ImportFormatInfo>& importFormats();
const ImportFormatInfo& infoOf(ImportFormat format);
// By command-line name, ignoring case ("txt" is CSV too).
std::optional<ImportFormat> importFormatNamed(std::string_view name);
// The format a file's extension suggests (CSV when none fits).
ImportFormat importFormatOf(const std::filesystem::path& file);

// Opens the file for reading its rows. csv applies to CSV and text; header to CSV and
// workbooks (tables and packets name their columns themselves). Throws Error (kind
// FileError) for a file that cannot be opened as one of its format.
std::unique_ptr<RowReader> openReader(ImportFormat format, const std::filesystem::path& file,
                                      const CsvOptions& csv);

}  // namespace klonar::formats
