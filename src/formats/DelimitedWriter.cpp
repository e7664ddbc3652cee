#include "formats/DelimitedWriter.h"

#include <ostream>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/TextEncoding.h"

namespace klonar::formats {

DelimitedWriter::DelimitedWriter(std::ostream& out, char separator, const ExportOptions& options)
    : out_(out), separator_(separator), options_(options) {}

std::string DelimitedWriter::cell(const std::string& text, bool null) const {
  bool plainText = options_.selectionSave && separator_ == '\t';
  if (plainText) return text::replaceAll(text, "\t", " ");
  char q = options_.quote ? options_.quote : '"';
  if (text.empty()) return null || options_.selectionSave ? std::string() : std::string(2, q);
  std::string special = {separator_, q, '\r', '\n'};
  if (text.find_first_of(special) == std::string::npos) return text;
  return q + text::replaceAll(text, std::string(1, q), std::string(2, q)) + q;
}

void DelimitedWriter::line(const std::string& utf8, const std::string& where) {
  out_ << encodeText(utf8, options_.utf8, where) << "\r\n";
}

void DelimitedWriter::begin(const std::vector<ExportColumn>& columns) {
  columns_ = columns;
  if (options_.utf8 && !options_.selectionSave) out_ << "\xEF\xBB\xBF";
  if (!options_.header) return;
  std::string l;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c) l += separator_;
    l += cell(columns[c].title, false);
  }
  line(l, "заголовок");
}

void DelimitedWriter::row(const std::vector<db::Value>& values) {
  ++rows_;
  std::string l;
  for (size_t c = 0; c < values.size(); ++c) {
    if (c) l += separator_;
    l += cell(cellText(values[c]), values[c].isNull());
  }
  try {
    line(l, "строка " + std::to_string(rows_));
  } catch (const Error&) {
    // Name the column too: find the cell that does not encode.
    for (size_t c = 0; c < values.size() && c < columns_.size(); ++c)
      encodeText(cellText(values[c]), options_.utf8, cellPlace(rows_, columns_[c].title));
    throw;
  }
}

void DelimitedWriter::finish() {
  out_.flush();
}

}  // namespace klonar::formats
