#include "formats/XlsxWriter.h"

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/SheetCell.h"
#include "formats/TextEncoding.h"
#include "formats/XmlText.h"
#include "formats/ZipWriter.h"

namespace klonar::formats {

namespace {

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string contentTypes() {
  return std::string(kHead) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>";
}

std::string packageRels() {
  return std::string(kHead) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbook(const std::string& sheet) {
  return std::string(kHead) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
         "\"><sheets><sheet name=\"" + xmlText(sheet, true) +
         "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string workbookRels() {
  return std::string(kHead) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         kRel +
         "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" +
         kRel + "/styles\" Target=\"styles.xml\"/></Relationships>";
}

// Cell formats: 0 general, 1 date, 2 date-time, 3 date-time with milliseconds, 4 time,
// 5 time with milliseconds, 6 the bold header.
std::string styles() {
  return std::string(kHead) + "<styleSheet xmlns=\"" + kMain +
         "\"><numFmts count=\"5\">"
         "<numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy hh:mm:ss\"/>"
         "<numFmt numFmtId=\"166\" formatCode=\"dd.mm.yyyy hh:mm:ss.000\"/>"
         "<numFmt numFmtId=\"167\" formatCode=\"hh:mm:ss\"/>"
         "<numFmt numFmtId=\"168\" formatCode=\"hh:mm:ss.000\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/><charset val=\"204\"/>"
         "</font><font><b/><sz val=\"10\"/><name val=\"Arial\"/><charset val=\"204\"/></font>"
         "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
         "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"7\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"168\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyFont=\"1\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles></styleSheet>";
}

std::string inlineString(const std::string& ref, const std::string& text, int style = 0) {
  return "<c r=\"" + ref + "\"" + (style ? " s=\"" + std::to_string(style) + "\"" : "") +
         " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlText(text, false, true) +
         "</t></is></c>";
}

}  // namespace

XlsxWriter::XlsxWriter(const std::filesystem::path& file, const ExportOptions& options)
    : zip_(std::make_unique<ZipWriter>(file)), options_(options) {}

XlsxWriter::~XlsxWriter() = default;

std::string XlsxWriter::columnLetters(size_t column) {
  std::string s;
  for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
    s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
  return s;
}

void XlsxWriter::begin(const std::vector<ExportColumn>& columns) {
  if (columns.size() > kMaxColumns)
    throw Error(ErrorKind::Convert,
                "Файл Excel (*.xlsx) вмещает не более 16384 столбцов, а "
                "столбцов " +
                    std::to_string(columns.size()) + ". Файл не записан");
  columns_ = columns;
  for (size_t c = 0; c < columns.size(); ++c)
    letters_.push_back(columnLetters(c));
  zip_->add("[Content_Types].xml", contentTypes());
  zip_->add("_rels/.rels", packageRels());
  zip_->add("xl/workbook.xml", workbook(options_.title.empty() ? "Sheet1" : options_.title));
  zip_->add("xl/_rels/workbook.xml.rels", workbookRels());
  zip_->add("xl/styles.xml", styles());
  zip_->open("xl/worksheets/sheet1.xml", false, true);
  zip_->write(std::string(kHead) + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
              "\"><sheetData>");
  if (!options_.header) return;
  std::vector<std::string> xml;
  for (size_t c = 0; c < columns.size(); ++c)
    xml.push_back(inlineString(letters_[c] + "1", columns[c].title, 6));
  cells(xml);
}

void XlsxWriter::cells(const std::vector<std::string>& xml) {
  ++sheetRow_;
  std::string r = "<row r=\"" + std::to_string(sheetRow_) + "\">";
  for (const std::string& c : xml)
    r += c;
  r += "</row>";
  zip_->write(r);
}

void XlsxWriter::row(const std::vector<db::Value>& values) {
  ++rows_;
  if (sheetRow_ + 1 > kMaxRows)
    throw Error(ErrorKind::Convert,
                "Файл Excel (*.xlsx) вмещает не более 1048576 строк" +
                    std::string(options_.header ? " вместе со строкой заголовков" : "") +
                    ". Файл не записан: сохраните строки в формате без этого предела (.csv...)");
  std::vector<std::string> xml;
  std::string rowNumber = std::to_string(sheetRow_ + 1);
  for (size_t c = 0; c < values.size() && c < letters_.size(); ++c) {
    SheetCell s = SheetCell::of(values[c], true);
    std::string ref = letters_[c] + rowNumber;
    using K = SheetCell::Kind;
    switch (s.kind) {
      case K::Empty:
        break;
      case K::Text:
        if (text::toUtf16(s.text).size() > kMaxChars)
          throw Error(ErrorKind::Convert,
                      "Значение (" + cellPlace(rows_, columns_[c].title) +
                          ") длиннее 32767 символов, которые вмещает ячейка Excel. Файл не "
                          "записан: сохраните строки в формате без этого предела (.ods, .csv...)");
        xml.push_back(inlineString(ref, s.text));
        break;
      case K::Boolean:
        xml.push_back("<c r=\"" + ref + "\" t=\"b\"><v>" + (s.number != 0 ? "1" : "0") +
                      "</v></c>");
        break;
      default: {
        int style = s.kind == K::Number     ? 0
                    : s.kind == K::Date     ? 1
                    : s.kind == K::DateTime ? (s.millis ? 3 : 2)
                                            : (s.millis ? 5 : 4);
        xml.push_back("<c r=\"" + ref + "\"" +
                      (style ? " s=\"" + std::to_string(style) + "\"" : std::string()) + "><v>" +
                      shortestDouble(s.number) + "</v></c>");
      }
    }
  }
  cells(xml);
}

void XlsxWriter::finish() {
  zip_->write("</sheetData></worksheet>");
  zip_->closeEntry();
  zip_->close();
}

}  // namespace klonar::formats
