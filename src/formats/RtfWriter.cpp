#include "formats/RtfWriter.h"

#include <ostream>

#include "base/Text.h"
#include "formats/CellText.h"

namespace klonar::formats {

RtfWriter::RtfWriter(std::ostream& out, const ExportOptions& options)
    : out_(out), options_(options) {}

std::string RtfWriter::escaped(std::string_view utf8) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  std::u32string cps = text::codePoints(utf8);
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c == '\r') {
      if (i + 1 == cps.size() || cps[i + 1] != '\n') out += "\\line ";
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (int b = text::cp1251ByteOf(c); b >= 0) {
      out += "\\'";
      out += hex[(b >> 4) & 15];
      out += hex[b & 15];
    } else {
      // \uN takes a signed 16-bit unit; characters beyond it go as their surrogate pair.
      auto unit = [&](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
      };
      if (c > 0xFFFF) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        unit(c);
      }
    }
  }
  return out;
}

void RtfWriter::tableRow(const std::vector<std::string>& cells, bool bold) {
  std::string r = "\\trowd\\trgaph70";
  for (size_t c = 0; c < columns_; ++c)
    r += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
         std::to_string(1800 * (c + 1));
  r += "\r\n";
  for (size_t c = 0; c < columns_; ++c) {
    r += "\\pard\\intbl";
    r += bold ? "\\b " : " ";
    r += escaped(c < cells.size() ? cells[c] : std::string());
    r += bold ? "\\b0\\cell\r\n" : "\\cell\r\n";
  }
  r += "\\row\r\n";
  out_ << r;
}

void RtfWriter::begin(const std::vector<ExportColumn>& columns) {
  columns_ = columns.size();
  out_ << "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
          "\\f0\\fs20\r\n";
  if (!options_.header) return;
  std::vector<std::string> titles;
  for (const ExportColumn& c : columns)
    titles.push_back(c.title);
  tableRow(titles, true);
}

void RtfWriter::row(const std::vector<db::Value>& values) {
  std::vector<std::string> cells;
  for (const db::Value& v : values)
    cells.push_back(cellText(v));
  tableRow(cells, false);
}

void RtfWriter::finish() {
  out_ << "\\pard\\par\r\n}\r\n";
  out_.flush();
}

}  // namespace klonar::formats
