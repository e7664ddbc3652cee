#include "formats/OdsWriter.h"

#include <cstdio>

#include "formats/CellText.h"
#include "formats/SheetCell.h"
#include "formats/XmlText.h"
#include "formats/ZipWriter.h"

namespace klonar::formats {

namespace {

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string manifest() {
  return std::string(kHead) +
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
         " manifest:version=\"1.2\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>";
}

// Data styles N1 (date), N2 (date and time), N3 (time), seconds with four decimals, and the
// cell styles ce1..ce3 that show them; ce4 is the bold header.
std::string contentHead(const std::string& sheet) {
  const std::string hms =
      "<number:hours number:style=\"long\"/><number:text>:</number:text>"
      "<number:minutes number:style=\"long\"/><number:text>:</number:text>"
      "<number:seconds number:style=\"long\" number:decimal-places=\"4\"/>";
  const std::string dmy =
      "<number:day number:style=\"long\"/><number:text>.</number:text>"
      "<number:month number:style=\"long\"/><number:text>.</number:text>"
      "<number:year number:style=\"long\"/>";
  return std::string(kHead) +
         "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "office:version=\"1.2\"><office:automatic-styles>"
         "<number:date-style style:name=\"N1\">" +
         dmy + "</number:date-style><number:date-style style:name=\"N2\">" + dmy +
         "<number:text> </number:text>" + hms +
         "</number:date-style><number:time-style style:name=\"N3\">" + hms +
         "</number:time-style>"
         "<style:style style:name=\"ce1\" style:family=\"table-cell\" "
         "style:data-style-name=\"N1\"/>"
         "<style:style style:name=\"ce2\" style:family=\"table-cell\" "
         "style:data-style-name=\"N2\"/>"
         "<style:style style:name=\"ce3\" style:family=\"table-cell\" "
         "style:data-style-name=\"N3\"/>"
         "<style:style style:name=\"ce4\" style:family=\"table-cell\">"
         "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
         "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"" +
         xmlText(sheet, true) + "\">";
}

// PThhHmmMss.ffffS, the duration form of a time of day.
std::string duration(const DateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "PT%02dH%02dM%02d", t.hour(), t.minute(), t.second());
  return buf + fractionText(t) + "S";
}

std::string stringCell(const std::string& text, const char* style = nullptr) {
  return std::string("<table:table-cell") +
         (style ? std::string(" table:style-name=\"") + style + "\"" : "") +
         " office:value-type=\"string\">" + OdsWriter::paragraph(text) + "</table:table-cell>";
}

}  // namespace

OdsWriter::OdsWriter(const std::filesystem::path& file, const ExportOptions& options)
    : zip_(std::make_unique<ZipWriter>(file)), options_(options) {}

OdsWriter::~OdsWriter() = default;

std::string OdsWriter::paragraph(std::string_view s) {
  std::string out = "<text:p>";
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ') {
      size_t n = 0;
      while (i + n < s.size() && s[i + n] == ' ')
        ++n;
      // A single blank between other characters stays a blank; any other run is counted.
      bool inner = n == 1 && i > 0 && i + 1 < s.size();
      out += inner ? " " : n == 1 ? "<text:s/>" : "<text:s text:c=\"" + std::to_string(n) + "\"/>";
      i += n;
      continue;
    }
    if (c == '\t') {
      out += "<text:tab/>";
    } else if (c == '\n') {
      out += "<text:line-break/>";
    } else if (c == '\r') {
      if (i + 1 >= s.size() || s[i + 1] != '\n') out += "<text:line-break/>";
    } else {
      size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r')
        ++j;
      out += xmlText(s.substr(i, j - i));
      i = j;
      continue;
    }
    ++i;
  }
  return out + "</text:p>";
}

void OdsWriter::begin(const std::vector<ExportColumn>& columns) {
  zip_->add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true);
  zip_->add("META-INF/manifest.xml", manifest());
  zip_->open("content.xml", false, true);
  zip_->write(contentHead(options_.title.empty() ? "Sheet1" : options_.title));
  if (!columns.empty())
    zip_->write("<table:table-column table:number-columns-repeated=\"" +
                std::to_string(columns.size()) + "\"/>");
  if (!options_.header) return;
  std::string r = "<table:table-row>";
  for (const ExportColumn& c : columns)
    r += stringCell(c.title, "ce4");
  zip_->write(r + "</table:table-row>");
}

void OdsWriter::row(const std::vector<db::Value>& values) {
  std::string r = "<table:table-row>";
  for (const db::Value& v : values) {
    SheetCell s = SheetCell::of(v, false);
    using K = SheetCell::Kind;
    std::string shown = xmlText(cellText(v));
    switch (s.kind) {
      case K::Empty:
        r += "<table:table-cell/>";
        break;
      case K::Text:
        r += stringCell(s.text);
        break;
      case K::Number:
        r += "<table:table-cell office:value-type=\"float\" office:value=\"" +
             shortestDouble(s.number) + "\"><text:p>" + shown + "</text:p></table:table-cell>";
        break;
      case K::Boolean:
        r += std::string(
                 "<table:table-cell office:value-type=\"boolean\" "
                 "office:boolean-value=\"") +
             (s.number != 0 ? "true" : "false") + "\"><text:p>" + shown +
             "</text:p></table:table-cell>";
        break;
      case K::Time:
        r += "<table:table-cell table:style-name=\"ce3\" office:value-type=\"time\" "
             "office:time-value=\"" +
             duration(s.moment) + "\"><text:p>" + shown + "</text:p></table:table-cell>";
        break;
      default: {
        bool date = s.kind == K::Date;
        r += std::string("<table:table-cell table:style-name=\"") + (date ? "ce1" : "ce2") +
             "\" office:value-type=\"date\" office:date-value=\"" +
             (date ? isoDate(s.moment) : isoTimestamp(s.moment)) + "\"><text:p>" + shown +
             "</text:p></table:table-cell>";
      }
    }
  }
  zip_->write(r + "</table:table-row>");
}

void OdsWriter::finish() {
  zip_->write("</table:table></office:spreadsheet></office:body></office:document-content>");
  zip_->closeEntry();
  zip_->close();
}

}  // namespace klonar::formats
