#include <gtest/gtest.h>

#include <fstream>

#include "PdfModule.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "formats/DataSetSink.h"
#include "formats/FormatsFixture.h"
#include "formats/ImportFormat.h"
#include "formats/Importer.h"
#include "framework/Events.h"
#include "framework/TextLog.h"
#include "generation/DbfTable.h"
#include "support/Readers.h"
#include "support/TestPaths.h"

using namespace klonar;
using formats::ExportFormat;

namespace {

// What each reader prints of a cell: None as "-", Booleans, numbers as Python's repr (the
// shortest digits of a double), dates as ISO text, strings as repr, a long string as its
// length and first character. One line per row, cells joined by "|".
const char* kShow = R"(
import sys, datetime
def show(v):
    if v is None: return '-'
    if isinstance(v, bool): return 'true' if v else 'false'
    if isinstance(v, (int, float)): return repr(v)
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)): return v.isoformat()
    if isinstance(v, str) and len(v) > 80: return '%d*%r' % (len(v), v[0])
    return repr(v)
def out(rows):
    for r in rows: print('|'.join(show(c) for c in r))
)";

std::string read(const std::string& script, const std::string& file) {
  return test::runPython(std::string(kShow) + script, {file});
}

std::string lines(const std::vector<std::string>& rows) {
  return text::join(rows, "\n") + "\n";
}

// The text forms (CSV, text with tabs, HTML) as their readers give them: every cell a
// string, the grid's text of each value; a null reads as an empty cell.
const std::vector<std::string> kAsText = {
    "'1'|'2147483647'|'1234567.89'|'2.675'|'0.30000000000000004'|'24.12.2023 13:45:56.7891'|"
    "'=1+1'|'Ёлка 日本'|'строка1\\r\\nстрока2'",
    "'2'|'-2147483648'|'-0.01'|'86292.9375'|'1.7976931348623157e+308'|'01.01.1800'|'00123'|"
    "'€ 😀'|''",
    "'3'|''|''|''|''|''|''|''|''",
    "'4'|'0'|'0'|'0.3333333333333333'|'2.2250738585072014e-308'|'31.12.9999 23:59:59.9999'|'  два  "
    "пробела '|''|''",
    "'5'|''|''|''|''|''|''|''|40000*'Я'",
};

class ExportReadBack : public ::testing::Test {
 protected:
  static test::FormatsFixture& fixture() {
    static test::FormatsFixture* f = new test::FormatsFixture;
    return *f;
  }
};

TEST_F(ExportReadBack, TextFormatsReadBackAsTheGridShowsThem) {
  formats::ExportOptions utf8;
  utf8.utf8 = true;
  const std::string csvReader = R"(
import csv
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    out(list(csv.reader(f, delimiter=DELIM))[1:])
)";
  EXPECT_EQ(read(text::replaceAll(csvReader, "DELIM", "','"),
                 fixture().exportCases(ExportFormat::Csv, "cases.csv", utf8)),
            lines(kAsText));
  EXPECT_EQ(read(text::replaceAll(csvReader, "DELIM", "'\\t'"),
                 fixture().exportCases(ExportFormat::Text, "cases.txt", utf8)),
            lines(kAsText));
  formats::ExportOptions semicolon = utf8;
  semicolon.separator = ';';
  EXPECT_EQ(read(text::replaceAll(csvReader, "DELIM", "';'"),
                 fixture().exportCases(ExportFormat::Csv, "cases2.csv", semicolon)),
            lines(kAsText));
  EXPECT_EQ(read(R"(
import html.parser
class P(html.parser.HTMLParser):
    rows, cell = [], None
    def handle_starttag(self, tag, a):
        if tag == 'tr': self.rows.append([])
        if tag in ('td', 'th'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th'): self.rows[-1].append(self.cell); self.cell = None
    def handle_data(self, d):
        if self.cell is not None: self.cell += d
p = P(convert_charrefs=True); p.feed(open(sys.argv[1], encoding='utf-8').read())
out(p.rows[1:])
)",
                 fixture().exportCases(ExportFormat::Html, "cases.htm")),
            lines(kAsText));
}

// Windows-1251 text has no CJK characters: the export says which and where, and leaves
// no file.
TEST_F(ExportReadBack, AWindows1251FileRefusesWhatTheCodePageLacks) {
  try {
    fixture().exportCases(ExportFormat::Csv, "cp.csv");
    ADD_FAILURE() << "not refused";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Значение (строка 1, столбец U) содержит символ «日», которого нет в кодировке "
              "Windows-1251; выберите кодировку UTF-8 или другой формат");
  }
  EXPECT_FALSE(std::filesystem::exists(fixture().folder().path() / "cp.csv"));
  EXPECT_FALSE(std::filesystem::exists(fixture().folder().path() / ".cp.klonar-part.csv"));
}

// The workbooks as spreadsheets' readers see them: numbers as numbers (each double itself),
// dates as dates, text that only looks like a number or a formula as text; what a
// workbook's calendar or display cannot show as the grid does (before 1900, a fourth
// fraction digit) as text; nulls and empty texts as empty cells. The memo of 40,000
// characters is more than a cell holds: the export says so and writes nothing.
TEST_F(ExportReadBack, WorkbooksHoldNumbersDatesAndTextsAsTypedCells) {
  const std::string where = "where ID < 5";
  EXPECT_EQ(read(R"(
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
out(list(ws.iter_rows(values_only=True))[1:])
)",
                 fixture().exportCases(ExportFormat::Xlsx, "cases.xlsx", {}, where)),
            lines({"1|2147483647|1234567.89|2.675|0.30000000000000004|'24.12.2023 13:45:56.7891'|"
                   "'=1+1'|'Ёлка 日本'|'строка1\\r\\nстрока2'",
                   "2|-2147483648|-0.01|86292.9375|1.7976931348623157e+308|'01.01.1800'|"
                   "'00123'|'€ 😀'|-",
                   "3|-|-|-|-|-|-|-|-",
                   "4|0|0|0.3333333333333333|2.2250738585072014e-308|'31.12.9999 23:59:59.9999'|"
                   "'  два  пробела '|-|-"}));
  EXPECT_EQ(
      read(R"(
import xlrd
b = xlrd.open_workbook(sys.argv[1]); s = b.sheet_by_index(0)
def cell(c):
    if c.ctype == 0: return None
    if c.ctype == 3: return xlrd.xldate_as_datetime(c.value, b.datemode)
    return c.value
out([[cell(c) for c in s.row(r)] for r in range(1, s.nrows)])
)",
           fixture().exportCases(ExportFormat::Xls, "cases.xls", {}, where)),
      lines({"1.0|2147483647.0|1234567.89|2.675|0.30000000000000004|"
             "'24.12.2023 13:45:56.7891'|'=1+1'|'Ёлка 日本'|'строка1\\r\\nстрока2'",
             "2.0|-2147483648.0|-0.01|86292.9375|1.7976931348623157e+308|'01.01.1800'|"
             "'00123'|'€ 😀'|-",
             "3.0|-|-|-|-|-|-|-|-",
             "4.0|0.0|0.0|0.3333333333333333|2.2250738585072014e-308|'31.12.9999 23:59:59.9999'|"
             "'  два  пробела '|-|-"}));
  // OpenDocument has the real calendar and ten-thousandths: every date is a date there.
  EXPECT_EQ(
      read(R"(
from odf.opendocument import load
from odf import table, text, teletype
def cell(c):
    t = c.getAttribute('valuetype')
    if t == 'float': return float(c.getAttribute('value'))
    if t == 'date': return datetime.datetime.fromisoformat(c.getAttribute('datevalue'))
    if t == 'string': return '\n'.join(teletype.extractText(p) for p in c.getElementsByType(text.P))
    return None
rows = load(sys.argv[1]).spreadsheet.getElementsByType(table.TableRow)
out([[cell(c) for c in r.getElementsByType(table.TableCell)] for r in rows[1:]])
)",
           fixture().exportCases(ExportFormat::Ods, "cases.ods")),
      lines({"1.0|2147483647.0|1234567.89|2.675|0.30000000000000004|"
             "2023-12-24T13:45:56.789100|'=1+1'|'Ёлка 日本'|'строка1\\nстрока2'",
             "2.0|-2147483648.0|-0.01|86292.9375|1.7976931348623157e+308|"
             "1800-01-01T00:00:00|'00123'|'€ 😀'|-",
             "3.0|-|-|-|-|-|-|-|-",
             "4.0|0.0|0.0|0.3333333333333333|2.2250738585072014e-308|9999-12-31T23:59:59.999900|"
             "'  два  пробела '|-|-",
             "5.0|-|-|-|-|-|-|-|40000*'Я'"}));
  for (ExportFormat f : {ExportFormat::Xlsx, ExportFormat::Xls}) {
    SCOPED_TRACE(formats::infoOf(f).name);
    try {
      fixture().exportCases(f, "long." + formats::infoOf(f).extension);
      ADD_FAILURE() << "not refused";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("Значение (строка 5, столбец M) длиннее 32767 символов"),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(fixture().folder().path() /
                                         ("long." + formats::infoOf(f).extension)));
  }
}

TEST_F(ExportReadBack, JsonHoldsExactNumbersIsoDatesAndNulls) {
  EXPECT_EQ(read(R"(
import json
rows = json.load(open(sys.argv[1], encoding='utf-8'))
print(list(rows[0].keys()))
out([list(r.values()) for r in rows])
)",
                 fixture().exportCases(ExportFormat::Json, "cases.json")),
            lines({"['ID', 'I', 'N92', 'N152', 'D', 'DT', 'S', 'U', 'M']",
                   "1|2147483647|1234567.89|2.675|0.30000000000000004|'2023-12-24T13:45:56.7891'|"
                   "'=1+1'|'Ёлка 日本'|'строка1\\r\\nстрока2'",
                   "2|-2147483648|-0.01|86292.9375|1.7976931348623157e+308|"
                   "'1800-01-01T00:00:00'|'00123'|'€ 😀'|-",
                   "3|-|-|-|-|-|''|-|''",
                   "4|0|0|0.3333333333333333|2.2250738585072014e-308|'9999-12-31T23:59:59.9999'|"
                   "'  два  пробела '|-|-",
                   "5|-|-|-|-|-|-|-|40000*'Я'"}));
}

// The SQL script runs in isql as it stands and gives back every value: the table it fills
// exports the same texts, the shortest digits of each double included.
TEST_F(ExportReadBack, TheSqlScriptRunsInIsqlAndRestoresEveryValue) {
  std::string script = fixture().exportCases(ExportFormat::Sql, "cases.sql");
  // A database of its own: isql opens it with an engine of its own.
  test::TempDatabase target({fixture().backDdl()});
  std::string out;
  int rc = test::runCommand("isql-fb -q -user SYSDBA -password masterkey -i '" + script + "' '" +
                                target.path() + "' 2>&1",
                            &out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "");
  std::unique_ptr<db::Connection> c = target.connect("UTF8");
  EXPECT_EQ(fixture().csvOf("BACK", c.get()), fixture().csvOf("CASES"));
}

// The data packet is the update files' format: DataPacketReader (the reader of
// import-update) and the import load every value back, nulls and empty texts apart.
TEST_F(ExportReadBack, TheDataPacketLoadsBackEveryValue) {
  std::string file = fixture().exportCases(ExportFormat::Xml, "cases.xml");
  framework::TextLog log;
  formats::ImportResult r = fixture().loadBack(formats::ImportFormat::Xml, file, log);
  EXPECT_EQ(r.loaded, 5);
  EXPECT_EQ(r.refused, 0) << log.joined();
  EXPECT_TRUE(fixture().csvOf("BACK") == fixture().csvOf("CASES"))
      << "the table loaded back differs";
}

// The dBase table (in UTF-8, with its memo file) as shapelib reads it, and loaded back: every
// value arrives, except that dBase knows no difference between an empty text and a null.
TEST_F(ExportReadBack, TheDbaseTableHoldsEveryValueButEmptyTexts) {
  formats::ExportOptions utf8;
  utf8.utf8 = true;
  std::string file = fixture().exportCases(ExportFormat::Dbf, "cases.dbf", utf8);
  {
    generation::DbfTable t(file);
    ASSERT_EQ(t.fieldCount(), 9);
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.field(4).type, db::FieldType::Double);
    EXPECT_EQ(t.value(4).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(t.value(7).text(), "Ёлка 日本");
  }
  framework::TextLog log;
  formats::ImportResult r = fixture().loadBack(formats::ImportFormat::Dbf, file, log);
  EXPECT_EQ(r.loaded, 5) << log.joined();
  // dBase pads a character field with blanks, which shapelib takes off on both sides.
  std::string expected =
      text::replaceAll(fixture().csvOf("CASES"), "\r\n3,,,,,,\"\",,\"\"\r\n", "\r\n3,,,,,,,,\r\n");
  expected = text::replaceAll(expected, ",  два  пробела ,", ",два  пробела,");
  EXPECT_TRUE(fixture().csvOf("BACK") == expected) << "the table loaded back differs";
}

// RTF has no reader among the tools here; its text as a word processor shows it: cells in
// order, tabs and line breaks as such, every character through \uN where the code page
// lacks it.
TEST_F(ExportReadBack, RtfHoldsEveryCharacter) {
  std::ifstream in(fixture().exportCases(ExportFormat::Rtf, "cases.rtf"), std::ios::binary);
  std::string rtf((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(rtf.find("\\'a8\\'eb\\'ea\\'e0 \\u26085?\\u26412?"), std::string::npos);  // Ёлка 日本
  EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos);                      // 😀
  EXPECT_NE(rtf.find("0.30000000000000004\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("\\line \\'f1"), std::string::npos);  // строка1 CR LF строка2: one break
}

// The PDF, as pdftotext reads it: the title, every cell's text as the grid shows it (cells
// wrap in their columns, so blanks are not compared), the memo of 40,000 characters running
// on over the pages it needs. Written through the module the command line loads.
TEST_F(ExportReadBack, ThePdfShowsEveryCellAsTheGridDoes) {
  cli::PdfModule::load();
  formats::ExportOptions o;
  o.title = "Случаи";
  std::string file = fixture().exportCases(ExportFormat::Pdf, "cases.pdf", o);
  std::string out;
  ASSERT_EQ(test::runCommand("pdftotext '" + file + "' -", &out), 0);
  auto squeezed = [](const std::string& s) {
    std::string r;
    for (char32_t c : text::codePoints(s))
      if (c > ' ') text::appendUtf8(r, c);
    return r;
  };
  std::string shown = squeezed(out);
  EXPECT_EQ(out.rfind("Случаи", 0), 0u);
  for (const char* cell :
       {"2147483647", "-2147483648", "1234567.89", "86292.9375", "0.30000000000000004",
        "1.7976931348623157e+308", "24.12.2023 13:45:56.7891", "31.12.9999 23:59:59.9999", "=1+1",
        "00123", "Ёлка 日本", "строка1", "строка2", "два пробела"})
    EXPECT_NE(shown.find(squeezed(cell)), std::string::npos) << cell;
  size_t ya = 0;
  for (char32_t c : text::codePoints(out))
    ya += c == U'Я';
  EXPECT_EQ(ya, 40000u);
}

}  // namespace
