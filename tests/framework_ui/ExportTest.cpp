#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMdiArea>
#include <QPrinter>
#include <QTableView>
#include <QTextDocument>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/SelectionExport.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridCommands.h"
#include "framework/ui/GridExport.h"
#include "framework/ui/GridPrinter.h"
#include "framework/ui/TDBGridEh.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "support/Readers.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

// A small table with a quote, a comma, Cyrillic text, a number and a null.
ExportTable sample() {
  ExportTable t;
  t.titles = {"Код", "Название"};
  t.fields = {"ID", "NAME"};
  t.types = {db::FieldType::Integer, db::FieldType::VarChar};
  t.sizes = {0, 30};
  t.rows = {{"1", "Ёлка, \"зелёная\""}, {"25", ""}};
  t.nulls = {{false, false}, {false, true}};
  return t;
}

std::uint32_t u32(const std::string& s, size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
std::uint16_t u16(const std::string& s, size_t at) {
  std::uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

// Reads the cells of an .xls the way a spreadsheet does: the compound file's FAT chain of
// the "Workbook" stream, then its BIFF8 records (shared strings, LABELSST and NUMBER).
std::map<std::pair<int, int>, std::string> xlsCells(const std::string& file) {
  std::map<std::pair<int, int>, std::string> cells;
  EXPECT_EQ(file.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  auto sector = [&](std::uint32_t n) { return 512 + size_t(n) * 512; };
  std::vector<std::uint32_t> fat;
  for (int i = 0; i < 109; ++i) {
    std::uint32_t s = u32(file, 76 + 4 * i);
    if (s == 0xFFFFFFFF) break;
    for (int k = 0; k < 128; ++k)
      fat.push_back(u32(file, sector(s) + 4 * k));
  }
  std::uint32_t dir = u32(file, 48);
  std::string stream;
  for (int e = 0; e < 4; ++e) {
    size_t at = sector(dir) + 128 * e;
    std::u16string name;
    for (int c = 0; c < 32 && u16(file, at + 2 * c); ++c)
      name.push_back(u16(file, at + 2 * c));
    if (name != u"Workbook") continue;
    std::uint32_t size = u32(file, at + 120);
    for (std::uint32_t s = u32(file, at + 116); s != 0xFFFFFFFE; s = fat.at(s))
      stream += file.substr(sector(s), 512);
    stream.resize(size);
  }
  EXPECT_FALSE(stream.empty());
  std::vector<std::string> sst;
  auto utf8 = [](const std::string& rec, size_t& at, size_t n, bool wide) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
      std::uint32_t c = wide ? u16(rec, at + 2 * i) : static_cast<unsigned char>(rec[at + i]);
      if (c < 0x80)
        out += char(c);
      else if (c < 0x800)
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
      else
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)),
            out += char(0x80 | (c & 0x3F));
    }
    at += wide ? 2 * n : n;
    return out;
  };
  for (size_t at = 0; at + 4 <= stream.size();) {
    std::uint16_t id = u16(stream, at), len = u16(stream, at + 2);
    std::string rec = stream.substr(at + 4, len);
    at += 4 + len;
    if (id == 0x00FC || id == 0x003C) {
      size_t p = id == 0x00FC ? 8 : 0;
      while (p < rec.size()) {
        size_t n = u16(rec, p);
        bool wide = rec[p + 2] & 1;
        p += 3;
        sst.push_back(utf8(rec, p, n, wide));
      }
    } else if (id == 0x00FD) {
      cells[{u16(rec, 0), u16(rec, 2)}] = sst.at(u32(rec, 6));
    } else if (id == 0x0203) {
      double d;
      std::memcpy(&d, rec.data() + 6, 8);
      cells[{u16(rec, 0), u16(rec, 2)}] = "#" + std::to_string(int(d));
    } else if (id == 0x000A && at > 0 && !cells.empty()) {
      break;
    }
  }
  return cells;
}

// The text of an RTF file: control words dropped, \'hh decoded from Windows-1251, each
// \cell a tab and each \row a line break.
std::string rtfText(const std::string& rtf) {
  std::string cp;
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
    if (c != '\\') {
      cp += c;
      continue;
    }
    char n = rtf[i + 1];
    if (n == '\'') {
      cp += char(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (n == '\\' || n == '{' || n == '}') {
      cp += n;
      ++i;
    } else {
      size_t j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
        ++j;
      std::string word = rtf.substr(i + 1, j - i - 1);
      while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-'))
        ++j;
      if (j < rtf.size() && rtf[j] == ' ') ++j;
      if (word == "cell") cp += '\t';
      if (word == "row") cp += '\n';
      if (word == "fonttbl") {  // the font table is no text
        j = rtf.find("}}", j) + 1;
      }
      i = j - 1;
    }
  }
  return text::fromCp1251(cp);
}

std::vector<std::string> csvRow(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
        out.back() += '"', ++i;
      else if (c == '"')
        quoted = false;
      else
        out.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

TEST(Export, TextAndCsvReadBackInWindows1251) {
  ExportTable t = sample();
  std::vector<std::string> lines = text::splitLines(text::fromCp1251(GridExport::text(t)));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Код\tНазвание");
  EXPECT_EQ(lines[1], "1\tЁлка, \"зелёная\"");
  std::string csv = GridExport::csv(t);
  EXPECT_NE(csv.find("\r\n"), std::string::npos);
  lines = text::splitLines(text::fromCp1251(csv));
  EXPECT_EQ(csvRow(lines[1]), (std::vector<std::string>{"1", "Ёлка, \"зелёная\""}));
  EXPECT_EQ(csvRow(lines[2]), (std::vector<std::string>{"25", ""}));
}

TEST(Export, HtmlAndRtfShowTheSameCells) {
  test::qtApp();
  ExportTable t = sample();
  QTextDocument doc;
  doc.setHtml(QString::fromUtf8(GridExport::html(t, "Список").c_str()));
  QString plain = doc.toPlainText();
  EXPECT_TRUE(plain.contains(QString::fromUtf8("Ёлка, \"зелёная\""))) << plain.toStdString();
  EXPECT_TRUE(plain.contains(QString::fromUtf8("Название")));
  std::string rtf = GridExport::rtf(t);
  EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
  EXPECT_NE(rtf.find("\\ansicpg1251"), std::string::npos);
  std::string shown = rtfText(rtf);
  EXPECT_NE(shown.find("Код\tНазвание\t\n1\tЁлка, \"зелёная\"\t\n25\t\t\n"), std::string::npos)
      << shown;
}

TEST(Export, ExcelWorkbookHoldsStringsAndNumbers) {
  ExportTable t = sample();
  std::string xls = GridExport::xls(t);
  EXPECT_EQ(xls.size() % 512, 0u);
  auto cells = xlsCells(xls);
  EXPECT_EQ((cells[{0, 0}]), "Код");
  EXPECT_EQ((cells[{0, 1}]), "Название");
  EXPECT_EQ((cells[{1, 0}]), "#1");
  EXPECT_EQ((cells[{1, 1}]), "Ёлка, \"зелёная\"");
  EXPECT_EQ((cells[{2, 0}]), "#25");
  EXPECT_EQ(cells.count({2, 1}), 0u);  // the null cell is left out
}

TEST(Export, ExcelWorkbookOfManyRowsReadsInXlrd) {
  ExportTable t = sample();
  t.rows.clear();
  t.nulls.clear();
  // Enough strings for the shared string table to run into CONTINUE records.
  for (int i = 0; i < 2000; ++i)
    t.rows.push_back({std::to_string(i), "строка " + std::to_string(i)});
  platform::TempFolder dir;
  std::string path = (dir.path() / "many.xls").string();
  std::ofstream(path, std::ios::binary) << GridExport::xls(t);
  std::string out;
  int rc = test::runCommand(
      "/usr/bin/python3 -c \"import xlrd; s = xlrd.open_workbook('" + path +
          "').sheet_by_index(0); print(s.nrows, s.ncols, int(s.cell_value(2000, 0)), "
          "s.cell_value(2000, 1), s.cell_value(0, 1))\"",
      &out, true);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "2001 2 1999 строка 1999 Название\n");
}

// The workbook as a spreadsheet sees it: cell types (xlrd: 1 text, 2 number, 3 date,
// 4 Boolean), exact values (dates in milliseconds since 30.12.1899) and number formats. Numbers a
// double cannot hold exactly stay text of their digits; dates and times are date cells, times with
// their milliseconds.
TEST(Export, ExcelCellsKeepTheirTypesAndExactValues) {
  using db::FieldType;
  struct Case {
    FieldType type;
    std::string text, read;  // the cell as xlrd reads it: type, value, format
  };
  const std::vector<Case> cases = {
      {FieldType::BigInt, "9223372036854775807", "1 '9223372036854775807' General"},
      {FieldType::BigInt, "-9007199254740993", "1 '-9007199254740993' General"},
      {FieldType::BigInt, "9007199254740992", "2 9007199254740992.0 General"},
      {FieldType::Numeric, "12345678901234.5678", "1 '12345678901234.5678' General"},
      {FieldType::Numeric, "-0.000000000000001", "2 -1e-15 General"},
      {FieldType::Numeric, "123456789012345.6", "1 '123456789012345.6' General"},
      {FieldType::Double, "0.333333333333333", "2 0.333333333333333 General"},
      {FieldType::Date, "24.12.2023", "3 3912537600000 DD.MM.YYYY"},
      {FieldType::Timestamp, "24.12.2023 13:45:56", "3 3912587156000 DD.MM.YYYY hh:mm:ss"},
      {FieldType::Timestamp, "24.12.2023 13:45:56.789", "3 3912587156789 DD.MM.YYYY hh:mm:ss.000"},
      {FieldType::Time, "13:45:56", "3 49556000 hh:mm:ss"},
      {FieldType::Time, "00:00:00.001", "3 1 hh:mm:ss.000"},
      {FieldType::Date, "28.02.1900", "1 '28.02.1900' General"},
      {FieldType::Boolean, "True", "4 1 General"},
      {FieldType::Boolean, "False", "4 0 General"},
  };
  ExportTable t;
  t.titles = {"V"};
  t.fields = {"V"};
  t.types = {FieldType::VarChar};
  for (size_t i = 0; i < cases.size(); ++i) {
    t.titles.push_back("C" + std::to_string(i));
    t.fields.push_back(t.titles.back());
    t.types.push_back(cases[i].type);
  }
  std::vector<std::string> row = {"x"};
  for (const Case& c : cases)
    row.push_back(c.text);
  t.rows = {row};
  platform::TempFolder dir;
  std::string path = (dir.path() / "types.xls").string();
  std::ofstream(path, std::ios::binary) << GridExport::xls(t);
  std::string out;
  int rc = test::runCommand(
      "/usr/bin/python3 -c \"import xlrd\n"
      "b = xlrd.open_workbook('" +
          path +
          "', formatting_info=True); s = b.sheet_by_index(0)\n"
          "for c in s.row(1)[1:]:\n"
          "  v = round(c.value * 86400000) if c.ctype == 3 else c.value\n"
          "  f = b.format_map[b.xf_list[c.xf_index].format_key].format_str\n"
          "  print(c.ctype, repr(v), f)\n\"",
      &out, true);
  ASSERT_EQ(rc, 0) << out;
  std::vector<std::string> lines = text::splitLines(out);
  ASSERT_EQ(lines.size(), cases.size()) << out;
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(lines[i], cases[i].read) << cases[i].text;
}

// Every export shows a time's milliseconds where it has them; the dataset file loads them
// back.
TEST(Export, TimesKeepTheirMilliseconds) {
  db::DataSet ds;
  ds.addField({"TM", "", "", db::FieldType::Time});
  ds.addField({"TS", "", "", db::FieldType::Timestamp});
  ds.createDataSet();
  const std::vector<std::pair<DateTime, DateTime>> values = {
      {DateTime::fromCivil(1899, 12, 30, 13, 45, 56, 7890),
       DateTime::fromCivil(2023, 12, 24, 13, 45, 56, 7891)},
      {DateTime::fromCivil(1899, 12, 30, 13, 45, 56), DateTime::fromCivil(2023, 12, 24)},
  };
  for (const auto& [tm, ts] : values) {
    ds.append();
    ds.field("TM").setValue(db::Value::time(tm));
    ds.field("TS").setValue(db::Value::timestamp(ts));
    ds.post();
  }
  ExportTable t = GridExport::fromDataSet(ds);
  EXPECT_EQ(text::fromCp1251(GridExport::text(t)),
            "TM\tTS\r\n13:45:56.789\t24.12.2023 13:45:56.7891\r\n13:45:56\t24.12.2023\r\n");
  db::DataSet back;
  back.addField({"TM", "", "", db::FieldType::Time});
  back.addField({"TS", "", "", db::FieldType::Timestamp});
  back.createDataSet();
  ASSERT_EQ(GridExport::appendTo(back, GridExport::readDataSetFile(GridExport::dataSetFile(t))), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(back.valueAt(r, 0).toDateTime().ticks(), values[r].first.ticks());
    EXPECT_EQ(back.valueAt(r, 1).toDateTime(), values[r].second);
  }
}

TEST(Export, TheDataSetFileLoadsBackWithTypesAndNulls) {
  ExportTable t = sample();
  t.rows.push_back({"7", "tab\there\nline\\end"});
  t.nulls.push_back({false, false});
  ExportTable back = GridExport::readDataSetFile(GridExport::dataSetFile(t));
  EXPECT_EQ(back.fields, t.fields);
  EXPECT_EQ(back.titles, t.titles);
  EXPECT_EQ(back.types, t.types);
  EXPECT_EQ(back.rows, t.rows);
  EXPECT_TRUE(back.isNull(1, 1));
  EXPECT_FALSE(back.isNull(1, 0));
  EXPECT_THROW(GridExport::readDataSetFile("KLONAR DATASET 1\r\nFIELDS\t2\r\nID\tInteger\t0\r\n"),
               Error);
  EXPECT_THROW(GridExport::readDataSetFile("not a dataset"), Error);

  db::DataSet ds;
  ds.addField({"ID", "", "", db::FieldType::Integer});
  ds.addField({"NAME", "", "", db::FieldType::VarChar, 30});
  ds.createDataSet();
  EXPECT_EQ(GridExport::appendTo(ds, back), 3);
  EXPECT_EQ(ds.recordCount(), 3);
  EXPECT_TRUE(ds.valueAt(1, 1).isNull());
  EXPECT_EQ(ds.valueAt(2, 1).text(), "tab\there\nline\\end");
}

TEST(Export, SavingTheSelectionWritesTheChosenFormatUnderItsExtension) {
  test::ScriptedUi ui;
  platform::TempFolder dir;
  platform::LocalFileSystem fs;
  db::DataSet ds;
  ds.addField({"ID", "", "", db::FieldType::Integer});
  ds.addField({"NAME", "", "", db::FieldType::VarChar, 30});
  ds.createDataSet();
  for (int i = 1; i <= 3; ++i) {
    ds.append();
    ds.field("ID").setInt(i);
    ds.field("NAME").setText("строка " + std::to_string(i));
    ds.post();
  }
  TDBGridEh grid;
  grid.setDataSet(&ds);
  // Two cells of the second column are selected.
  grid.view()->selectionModel()->select(grid.model()->index(0, 1), QItemSelectionModel::Select);
  grid.view()->selectionModel()->select(grid.model()->index(2, 1), QItemSelectionModel::Select);
  ui.prompter.clearShown();
  ScriptedPrompter chooser;
  chooser.queuePath((dir.path() / "part").string());
  std::string path = GridCommands::saveSelection(grid, chooser, fs);
  EXPECT_EQ(path, (dir.path() / "part.txt").string());
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text::fromCp1251(bytes), "NAME\r\nстрока 1\r\nстрока 3\r\n");
}

// What a print of the grid shows: printed into a PDF file and read with pdftotext.
QString printedText(GridPrinter& printer, TDBGridEh& grid) {
  platform::TempFolder dir;
  std::string file = (dir.path() / "print.pdf").string();
  {
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(file));
    printer.print(grid, p);
  }
  std::string out;
  EXPECT_EQ(test::runCommand("pdftotext '" + file + "' -", &out), 0);
  return QString::fromStdString(out);
}

TEST(Export, PrintingSubstitutesToday) {
  test::ScriptedUi ui;
  db::DataSet ds;
  ds.addField({"ID", "", "", db::FieldType::Integer});
  ds.createDataSet();
  ds.append();
  ds.field("ID").setInt(42);
  ds.post();
  TDBGridEh grid;
  grid.setDataSet(&ds);
  grid.setWindowTitle("Таблица");
  GridPrinter printer;
  printer.pageHeader = "Отчёт на %[Today]";
  printer.setSubstitution("Today", DateTime::fromCivil(2005, 3, 17).dateText());
  QString plain = printedText(printer, grid);
  EXPECT_TRUE(plain.contains(QString::fromUtf8("Отчёт на 17.03.2005"))) << plain.toStdString();
  EXPECT_TRUE(plain.contains("42"));
  EXPECT_FALSE(plain.contains("%[Today]"));
}

TEST(Export, PrintingShowsEveryVisibleColumnInTheGridsOrderAndWidths) {
  test::ScriptedUi ui;
  db::DataSet ds;
  for (const char* name : {"ID", "NAME", "KIND", "NOTE", "SECRET"})
    ds.addField({name, "", "", db::FieldType::VarChar, 20});
  ds.createDataSet();
  for (const char* id : {"1", "2"}) {
    ds.append();
    for (int f = 0; f < 5; ++f)
      ds.field(f).setText(std::string(ds.field(f).name()) + id);
    ds.post();
  }
  // The grid in a document window of the frame: the print takes that window's caption.
  QWidget main;
  main.setWindowTitle("Klonar");
  auto* frame = new QMdiArea(&main);
  auto* document = new QWidget;
  document->setWindowTitle("Проекты");
  TDBGridEh& grid = *new TDBGridEh(document);
  frame->addSubWindow(document);
  grid.setDataSet(&ds);
  grid.setColumnCaption("NAME", "Название");
  QHeaderView* header = grid.view()->horizontalHeader();
  header->moveSection(header->visualIndex(3), 0);  // NOTE shown first
  header->setSectionHidden(4, true);               // SECRET not shown
  header->resizeSection(1, 150);
  // One focused, selected cell does not narrow the print to its column.
  grid.view()->setCurrentIndex(grid.model()->index(1, 2));
  ASSERT_EQ(grid.selectedBlock().columns, std::vector<int>{2});

  GridPrinter::Table t = GridPrinter::table(grid);
  EXPECT_EQ(t.title, "Проекты");
  EXPECT_EQ(t.titles, (std::vector<QString>{"NOTE", "ID", "Название", "KIND"}));
  EXPECT_EQ(t.widths[2], 150);
  EXPECT_EQ(t.widths[0], header->sectionSize(3));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1], (std::vector<QString>{"NOTE2", "ID2", "NAME2", "KIND2"}));

  GridPrinter printer;
  printer.setSubstitution("Today", DateTime::fromCivil(2005, 3, 17).dateText());
  QString plain = printedText(printer, grid);
  for (const char* text : {"Проекты", "NOTE1", "ID1", "NAME1", "KIND2", "17.03.2005"})
    EXPECT_TRUE(plain.contains(QString::fromUtf8(text))) << text;
  EXPECT_FALSE(plain.contains("SECRET"));
  EXPECT_FALSE(plain.contains("Klonar"));
}

// A grid over one dataset, saved through "Сохранить выделенный текст как ..." in the
// format of the filter index; the path written.
std::string saveAs(TDBGridEh& grid, const std::filesystem::path& name, int filterIndex) {
  platform::LocalFileSystem fs;
  ScriptedPrompter chooser;
  chooser.queuePath(name.string(), filterIndex);
  return GridCommands::saveSelection(grid, chooser, fs);
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Doubles at the edges of the type and exact numerics held as doubles arrive bit for bit: the
// .xls number record holds the double itself (xlrd reads it back), the text forms carry the
// shortest digits that read back as it, and nothing becomes "inf".
TEST(Export, SavedNumbersAreTheDoublesThemselves) {
  test::ScriptedUi ui;
  const std::vector<double> doubles = {0.1 + 0.2,          DBL_MAX, -DBL_MAX, DBL_MIN,    5e-324,
                                       9007199254740993.0, 1.0 / 3, 2.675,    86292.9375, -0.00005};
  db::DataSet ds;
  ds.addField({"D", "", "", db::FieldType::Double, 8});
  // NUMERIC(15,2) of dialect 1: a double on the server, shown with its scale.
  db::ColumnInfo numeric{"N", "", "", db::FieldType::Numeric, 8, -2};
  ds.addField(numeric);
  ds.createDataSet();
  for (double d : doubles) {
    ds.append();
    ds.field("D").setDouble(d);
    ds.field("N").setDouble(d);
    ds.post();
  }
  TDBGridEh grid;
  grid.setDataSet(&ds);
  platform::TempFolder dir;
  std::string xls = saveAs(grid, dir.path() / "numbers", 5);
  std::string read = test::runPython(
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "for r in range(1, s.nrows):\n"
      "  print(s.cell(r, 0).ctype, s.cell_value(r, 0).hex(), s.cell(r, 1).ctype,"
      " s.cell_value(r, 1).hex())\n",
      {xls});
  std::vector<std::string> lines = text::splitLines(read);
  ASSERT_EQ(lines.size(), doubles.size()) << read;
  for (size_t i = 0; i < doubles.size(); ++i) {
    char hex[64];
    std::snprintf(hex, sizeof hex, "%a", doubles[i]);
    // Python writes 0x1.0p+0 where C writes 0x1p+0.
    std::string expected =
        test::runPython("import sys; print(float.fromhex(sys.argv[1]).hex())", {hex});
    expected = text::trim(expected);
    EXPECT_EQ(lines[i], "2 " + expected + " 2 " + expected) << doubles[i];
  }

  std::string csv = text::fromCp1251(fileText(saveAs(grid, dir.path() / "numbers", 2)));
  for (const char* digits : {"0.30000000000000004", "1.7976931348623157e+308", "5e-324",
                             "9007199254740992", "0.3333333333333333", "86292.9375"})
    EXPECT_NE(csv.find(digits), std::string::npos) << digits << "\n" << csv;
  EXPECT_EQ(csv.find("inf"), std::string::npos);
  std::string html = fileText(saveAs(grid, dir.path() / "numbers", 3));
  EXPECT_NE(html.find("-1.7976931348623157e+308"), std::string::npos);
}

// A selection larger than an .xls sheet holds is refused with the limit named, and nothing
// is written: neither the file nor a partial one.
TEST(Export, AnXlsSaveOfMoreRowsThanTheSheetHoldsIsRefused) {
  test::ScriptedUi ui;
  db::DataSet ds;
  ds.addField({"ID", "", "", db::FieldType::Integer, 4});
  ds.createDataSet();
  for (int i = 0; i < 70000; ++i) {
    ds.append();
    ds.field("ID").setInt(i);
    ds.post();
  }
  TDBGridEh grid;
  grid.setDataSet(&ds);
  platform::TempFolder dir;
  try {
    saveAs(grid, dir.path() / "big", 5);
    ADD_FAILURE() << "the save was not refused";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Файл Excel (*.xls) вмещает не более 65536 строк вместе со строкой заголовков, а "
              "строк 70000. Файл не записан: сохраните строки в другом формате (например, .xlsx "
              "или .csv) или выделите меньше строк");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// What the grid shows of a text arrives: blanks and line breaks in the HTML (as a parser
// reads them), tabs in the RTF, characters outside Windows-1251 in both, four fraction
// digits of a timestamp everywhere (in the workbook as text, so that the sheet does not
// round 23:59:59.9999 into 01.01.10000).
TEST(Export, SavedTextsKeepBlanksBreaksTabsAndTimestamps) {
  test::ScriptedUi ui;
  db::DataSet ds;
  ds.addField({"S", "", "", db::FieldType::VarChar, 40});
  ds.addField({"TS", "", "", db::FieldType::Timestamp, 8});
  ds.createDataSet();
  const DateTime last = DateTime::fromCivil(9999, 12, 31, 23, 59, 59, 9999);
  for (const char* s : {"  два  пробела ", "строка1\r\nстрока2", "a\tb", "日本"}) {
    ds.append();
    ds.field("S").setText(s);
    ds.field("TS").setValue(db::Value::timestamp(last));
    ds.post();
  }
  TDBGridEh grid;
  grid.setDataSet(&ds);
  platform::TempFolder dir;

  std::string read = test::runPython(
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "  cell = None\n"
      "  def handle_starttag(self, tag, a):\n"
      "    if tag == 'td': self.cell = ''\n"
      "  def handle_endtag(self, tag):\n"
      "    if tag == 'td': print(repr(self.cell)); self.cell = None\n"
      "  def handle_data(self, d):\n"
      "    if self.cell is not None: self.cell += d\n"
      "p = P(convert_charrefs=True); p.feed(open(sys.argv[1], encoding='utf-8').read())\n",
      {saveAs(grid, dir.path() / "texts", 3)});
  EXPECT_EQ(read,
            "'  два  пробела '\n'31.12.9999 23:59:59.9999'\n'строка1\\r\\nстрока2'\n"
            "'31.12.9999 23:59:59.9999'\n'a\\tb'\n'31.12.9999 23:59:59.9999'\n'日本'\n"
            "'31.12.9999 23:59:59.9999'\n");
  std::string html = fileText(dir.path() / "texts.htm");
  EXPECT_NE(html.find("white-space: pre-wrap"), std::string::npos);

  std::string rtf = fileText(saveAs(grid, dir.path() / "texts", 4));
  EXPECT_NE(rtf.find(" a\\tab b\\cell"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u26085?\\u26412?"), std::string::npos) << rtf;  // 日本
  EXPECT_NE(rtf.find("31.12.9999 23:59:59.9999"), std::string::npos);

  read = test::runPython(
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "print(s.cell(1, 1).ctype, s.cell_value(1, 1), repr(s.cell_value(4, 0)))\n",
      {saveAs(grid, dir.path() / "texts", 5)});
  EXPECT_EQ(read, "1 31.12.9999 23:59:59.9999 '日本'\n");
}

// A Windows-1251 text file cannot hold every character: the save says which and where
// instead of writing "?".
TEST(Export, ATextSaveRefusesACharacterOutsideWindows1251) {
  test::ScriptedUi ui;
  db::DataSet ds;
  ds.addField({"S", "", "", db::FieldType::VarChar, 40});
  ds.createDataSet();
  for (const char* s : {"Ёлка", "日本"}) {
    ds.append();
    ds.field("S").setText(s);
    ds.post();
  }
  TDBGridEh grid;
  grid.setDataSet(&ds);
  platform::TempFolder dir;
  try {
    saveAs(grid, dir.path() / "texts", 1);
    ADD_FAILURE() << "the save was not refused";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Значение (строка 2, столбец S) содержит символ «日», которого нет в кодировке "
              "Windows-1251; выберите кодировку UTF-8 или другой формат");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
