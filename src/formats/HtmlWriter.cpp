#include "formats/HtmlWriter.h"

#include <ostream>

#include "formats/CellText.h"
#include "formats/ColumnKinds.h"

namespace klonar::formats {

HtmlWriter::HtmlWriter(std::ostream& out, const ExportOptions& options)
    : out_(out), options_(options) {}

std::string HtmlWriter::escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void HtmlWriter::begin(const std::vector<ExportColumn>& columns) {
  out_ << "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"
       << escaped(options_.title)
       << "</title>\r\n<style>td, th { white-space: pre-wrap; }</style>\r\n</head>\r\n<body>\r\n"
          "<table border=\"1\">\r\n";
  for (const ExportColumn& c : columns)
    right_.push_back(isNumber(c.info.type));
  if (!options_.header) return;
  out_ << "<tr>";
  for (const ExportColumn& c : columns)
    out_ << "<th>" << escaped(c.title) << "</th>";
  out_ << "</tr>\r\n";
}

void HtmlWriter::row(const std::vector<db::Value>& values) {
  out_ << "<tr>";
  for (size_t c = 0; c < values.size(); ++c) {
    out_ << (c < right_.size() && right_[c] ? "<td align=\"right\">" : "<td>");
    out_ << escaped(cellText(values[c])) << "</td>";
  }
  out_ << "</tr>\r\n";
}

void HtmlWriter::finish() {
  out_ << "</table>\r\n</body>\r\n</html>\r\n";
  out_.flush();
}

}  // namespace klonar::formats
