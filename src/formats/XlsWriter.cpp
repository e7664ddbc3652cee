#include "formats/XlsWriter.h"

#include <ostream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/SheetCell.h"
#include "formats/TextEncoding.h"

namespace klonar::formats {

namespace {

XlsWorkbook::Cell workbookCell(const SheetCell& s) {
  using K = SheetCell::Kind;
  using F = XlsWorkbook::Format;
  XlsWorkbook::Cell c;
  switch (s.kind) {
    case K::Empty:
      c.empty = true;
      break;
    case K::Text:
      c.text = s.text;
      break;
    case K::Boolean:
      c.boolean = true;
      c.value = s.number;
      break;
    default:
      c.number = true;
      c.value = s.number;
      c.format = s.kind == K::Number     ? F::General
                 : s.kind == K::Date     ? F::Date
                 : s.kind == K::DateTime ? (s.millis ? F::DateTimeMs : F::DateTime)
                                         : (s.millis ? F::TimeMs : F::Time);
  }
  return c;
}

}  // namespace

XlsWriter::XlsWriter(std::ostream& out, const ExportOptions& options)
    : out_(out), options_(options), book_(options.title.empty() ? "Sheet1" : options.title) {}

std::string XlsWriter::tooManyRows(long long rows, bool header) {
  return "Файл Excel (*.xls) вмещает не более " + std::to_string(XlsWorkbook::kMaxRows) + " строк" +
         (header ? " вместе со строкой заголовков" : "") + ", а строк " + std::to_string(rows) +
         ". Файл не записан: сохраните строки в другом формате " +
         "(например, .xlsx или .csv) или выделите меньше строк";
}

void XlsWriter::begin(const std::vector<ExportColumn>& columns) {
  if (columns.size() > XlsWorkbook::kMaxColumns)
    throw Error(ErrorKind::Convert,
                "Файл Excel (*.xls) вмещает не более 256 столбцов, а столбцов " +
                    std::to_string(columns.size()) + ". Файл не записан");
  columns_ = columns;
  if (!options_.header) return;
  std::vector<XlsWorkbook::Cell> header;
  for (const ExportColumn& c : columns)
    header.push_back({c.title});
  book_.addRow(std::move(header));
}

void XlsWriter::row(const std::vector<db::Value>& values) {
  ++rows_;
  if (static_cast<size_t>(rows_ + (options_.header ? 1 : 0)) > XlsWorkbook::kMaxRows)
    throw Error(ErrorKind::Convert, tooManyRows(rows_, options_.header));
  std::vector<XlsWorkbook::Cell> cells;
  for (size_t c = 0; c < values.size(); ++c) {
    SheetCell s = SheetCell::of(values[c], true);
    if (s.kind == SheetCell::Kind::Text && text::toUtf16(s.text).size() > XlsWorkbook::kMaxChars)
      throw Error(ErrorKind::Convert,
                  "Значение (" + cellPlace(rows_, c < columns_.size() ? columns_[c].title : "") +
                      ") длиннее 32767 символов, которые вмещает ячейка Excel. Файл не "
                      "записан: сохраните строки в формате без этого предела (.ods, .csv...)");
    cells.push_back(workbookCell(s));
  }
  book_.addRow(std::move(cells));
}

void XlsWriter::finish() {
  out_ << book_.bytes();
  out_.flush();
}

}  // namespace klonar::formats
