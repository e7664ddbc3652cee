#include "formats/PdfExport.h"

#include <algorithm>
#include <exception>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/ColumnKinds.h"
#include "formats/ExportFormat.h"

namespace klonar::formats {

PdfExport::PdfExport(std::unique_ptr<PdfTable> table) : table_(std::move(table)) {}
PdfExport::~PdfExport() = default;

template <typename F>
void PdfExport::guarded(F f) {
  try {
    f();
  } catch (const Error&) {
    throw;
  } catch (const std::exception& e) {
    throw Error(ErrorKind::File, e.what());
  }
}

int PdfExport::defaultWidth(const db::ColumnInfo& c, const std::string& title) {
  int chars = 10;
  using T = db::FieldType;
  switch (c.type) {
    case T::SmallInt:
      chars = 6;
      break;
    case T::Integer:
      chars = 11;
      break;
    case T::Date:
      chars = 10;
      break;
    case T::Timestamp:
      chars = 24;
      break;
    case T::Time:
      chars = 8;
      break;
    case T::Char:
    case T::VarChar:
      chars = std::clamp(c.size, 4, 30);
      break;
    case T::TextBlob:
    case T::Blob:
      chars = 30;
      break;
    default:  // doubles and exact numbers: the shortest digits of a double take up to 24
      chars = 24;
  }
  chars = std::max(chars, static_cast<int>(std::min<size_t>(text::length(title), 40)));
  return chars * 8 + 8;
}

void PdfExport::begin(const std::vector<ExportColumn>& columns) {
  std::vector<PdfTable::Column> cols;
  for (const ExportColumn& c : columns)
    cols.push_back(
        {c.title, c.width > 0 ? c.width : defaultWidth(c.info, c.title), isNumber(c.info.type)});
  guarded([&] { table_->begin(cols); });
}

void PdfExport::row(const std::vector<db::Value>& values) {
  cells_.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i)
    cells_[i] = cellText(values[i]);
  guarded([&] { table_->row(cells_); });
}

void PdfExport::finish() {
  guarded([&] { table_->finish(); });
}

void usePdfTables(KlonarPdfOpen open) {
  setPdfWriterFactory([open](const std::filesystem::path& file,
                             const ExportOptions& options) -> std::unique_ptr<TableWriter> {
    char error[512] = {};
    PdfTable* t =
        open(file.c_str(), options.title.c_str(), options.header ? 1 : 0, error, sizeof error);
    if (!t)
      throw Error(ErrorKind::File, "Не удаётся записать файл " + file.string() + ": " + error);
    return std::make_unique<PdfExport>(std::unique_ptr<PdfTable>(t));
  });
}

}  // namespace klonar::formats
