#include <gtest/gtest.h>

#include <sstream>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/ScriptedPrompter.h"
#include "generation/Base64.h"
#include "generation/DataPacketReader.h"
#include "generation/DataPacketWriter.h"
#include "generation/RowInserter.h"
#include "generation/UpdatePaths.h"
#include "support/TempDatabase.h"

using namespace klonar;
using generation::DataPacketField;
using generation::DataPacketReader;
using generation::DataPacketWriter;
using test::TempDatabase;

namespace {

using Rows = std::vector<std::vector<db::Value>>;

const char* const kAllTypes =
    "create table ALLTYPES (ID integer not null primary key, S smallint, I integer, B bigint, "
    "F float, D double precision, N numeric(18,4), N2 decimal(9,2), N3 numeric(4,1), "
    "C char(5), V varchar(40), DT date, TM time, TS timestamp, TB blob sub_type 1, "
    "BB blob sub_type 0, BO boolean, O char(4) character set octets)";

Rows readAll(db::Connection& c, const std::string& sql) {
  db::Statement st(c);
  st.prepare(sql);
  st.execute();
  Rows rows;
  while (st.fetch())
    rows.push_back(st.row());
  return rows;
}

// The table's rows as an update file.
std::string exportTable(db::Connection& c, const std::string& table) {
  db::Statement st(c);
  st.prepare("select * from " + table + " order by 1");
  st.execute();
  std::vector<DataPacketField> fields;
  for (const db::ColumnInfo& col : st.columns())
    fields.push_back(DataPacketField::of(col));
  std::ostringstream out;
  DataPacketWriter writer(out, fields);
  while (st.fetch())
    writer.writeRow(st.row());
  writer.finish();
  return out.str();
}

DataPacketReader readerOf(const std::string& bytes) {
  return DataPacketReader(std::make_unique<std::istringstream>(bytes), "T.xml");
}

// Loads an update file into a table through the record inserter, all rows in one
// transaction; returns the error texts of the refused rows.
std::vector<std::string> importTable(db::Connection& c, const std::string& table,
                                     const std::string& bytes, const std::string& key) {
  framework::ScriptedPrompter prompter;
  DataPacketReader reader = readerOf(bytes);
  db::Transaction tr(c);
  generation::RowInserter updater(prompter);
  updater.DataSet = &reader;
  updater.DBConnection = &c;
  updater.Transaction = &tr;
  updater.TableName = table;
  updater.KeyFieldNames = {key};
  for (const DataPacketField& f : reader.fields())
    if (!text::sameText(f.name, key)) updater.FieldNames.push_back(f.name);
  std::vector<std::string> errors;
  while (reader.next()) {
    std::string error;
    try {
      updater.insertRecord(error);
    } catch (const Abort&) {
      errors.push_back(error);
    }
  }
  updater.reset();
  tr.commit();
  return errors;
}

void insertAllTypesRows(db::Connection& c) {
  std::string longText;
  for (int i = 0; i < 4000; ++i)
    longText += "Строка " + std::to_string(i) + " <&> \"кавычки\"\r\n";
  std::string binary;
  for (int i = 0; i < 70000; ++i)
    binary += static_cast<char>(i * 7 % 256);
  db::Statement st(c);
  st.prepare(
      "insert into ALLTYPES values (:ID, :S, :I, :B, :F, :D, :N, :N2, :N3, :C, :V, :DT, :TM, "
      ":TS, :TB, :BB, :BO, :O)");
  auto row = [&](std::vector<db::Value> v) {
    for (int i = 0; i < st.paramCount(); ++i)
      st.setParam(i, v[static_cast<size_t>(i)]);
    st.execute();
  };
  row({db::Value::integer(1), db::Value::integer(-32768), db::Value::integer(2147483647),
       db::Value::integer(INT64_MIN), db::Value::real(3.14159274f), db::Value::real(1.0 / 3),
       db::Value::integer(123456789012345678, -4), db::Value::integer(-1, -2),
       db::Value::integer(9999, -1), db::Value::text("ab"),
       db::Value::text("<&>\"' \t\r\n\x01№ Ёж"), db::Value::date(DateTime::fromCivil(1, 1, 1)),
       db::Value::time(DateTime::fromCivil(1899, 12, 30, 23, 59, 59, 9999)),
       db::Value::timestamp(DateTime::fromCivil(2024, 2, 29, 12, 34, 56, 7890)),
       db::Value::blob(text::toCp1251(longText), db::Encoding::Cp1251),
       db::Value::blob(binary, db::Encoding::Binary), db::Value::boolean(true),
       db::Value::bytes(std::string("\0\xFF\x22\x3C", 4), db::Encoding::Binary)});
  row({db::Value::integer(2), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
  row({db::Value::integer(3), db::Value::integer(0), db::Value::integer(-1),
       db::Value::integer(INT64_MAX), db::Value::real(-0.0), db::Value::real(1e300),
       db::Value::integer(0, -4), db::Value::integer(1, -2), db::Value::integer(-9999, -1),
       db::Value::text(""), db::Value::text(""), db::Value::date(DateTime::fromCivil(9999, 12, 31)),
       db::Value::time(DateTime::fromCivil(1899, 12, 30, 0, 0, 0, 10)),
       db::Value::timestamp(DateTime::fromCivil(1899, 12, 30)),
       db::Value::blob("", db::Encoding::Cp1251), db::Value::blob("", db::Encoding::Binary),
       db::Value::boolean(false), db::Value::bytes(std::string(4, '\0'), db::Encoding::Binary)});
}

}  // namespace

// Every column type of a dialect-3 table, extreme values, nulls, empty strings and blobs
// of any size pass through an update file unchanged.
TEST(DataPacket, EveryColumnTypeRoundTripsExactly) {
  TempDatabase source({kAllTypes}, 3, "WIN1251", "src.fdb");
  TempDatabase target({kAllTypes}, 3, "WIN1251", "dst.fdb");
  auto from = source.connect();
  insertAllTypesRows(*from);
  std::string file = exportTable(*from, "ALLTYPES");
  auto to = target.connect();
  EXPECT_TRUE(importTable(*to, "ALLTYPES", file, "ID").empty());

  Rows expected = readAll(*from, "select * from ALLTYPES order by ID");
  Rows loaded = readAll(*to, "select * from ALLTYPES order by ID");
  ASSERT_EQ(loaded.size(), 3u);
  for (size_t r = 0; r < expected.size(); ++r)
    for (size_t c = 0; c < expected[r].size(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 1) + " column " + std::to_string(c + 1));
      EXPECT_EQ(loaded[r][c], expected[r][c])
          << loaded[r][c].text() << " / " << expected[r][c].text();
    }
  // The null row holds its key only; the empty strings are attributes with empty values.
  EXPECT_NE(file.find("<ROW ID=\"2\"/>\r\n"), std::string::npos);
  EXPECT_NE(file.find(" C=\"     \" V=\"\" "), std::string::npos);
}

// The header, the field descriptions and the value forms, byte for byte (Windows-1251).
TEST(DataPacket, WritesTheDataPacketForm) {
  TempDatabase db({kAllTypes}, 3, "WIN1251", "src.fdb");
  db.execute(
      {"insert into ALLTYPES (ID, S, F, N2, C, V, DT, TM, TS, TB, BB, BO) values (7, 5, "
       "0.5, 12.30, 'x', 'Чай <зелёный> & \"Ё\"', '2005-03-17', '12:34:56.7891', "
       "'2005-03-17 08:09:10.120', 'Да', 'AB', false)"});
  auto c = db.connect();
  std::string file = text::fromCp1251(exportTable(*c, "ALLTYPES"));
  std::vector<std::string> lines = text::splitLines(file);
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(text::split(file, '\n').size(), 24u);
  EXPECT_EQ(text::split(file, '\r').size(), 24u);  // every line ends with CR LF
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>");
  EXPECT_EQ(lines[1], "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 20),
            (std::vector<std::string>{
                R"(<FIELD attrname="ID" fieldtype="i4" required="true"/>)",
                R"(<FIELD attrname="S" fieldtype="i2"/>)",
                R"(<FIELD attrname="I" fieldtype="i4"/>)",
                R"(<FIELD attrname="B" fieldtype="i8"/>)",
                R"(<FIELD attrname="F" fieldtype="r8"/>)",
                R"(<FIELD attrname="D" fieldtype="r8"/>)",
                R"(<FIELD attrname="N" fieldtype="fixedFMT" DECIMALS="4" WIDTH="18"/>)",
                R"(<FIELD attrname="N2" fieldtype="fixedFMT" DECIMALS="2" WIDTH="9"/>)",
                R"(<FIELD attrname="N3" fieldtype="fixedFMT" DECIMALS="1" WIDTH="4"/>)",
                R"(<FIELD attrname="C" fieldtype="string" WIDTH="5" SUBTYPE="FixedChar"/>)",
                R"(<FIELD attrname="V" fieldtype="string" WIDTH="40"/>)",
                R"(<FIELD attrname="DT" fieldtype="date"/>)",
                R"(<FIELD attrname="TM" fieldtype="time"/>)",
                R"(<FIELD attrname="TS" fieldtype="dateTime"/>)",
                R"(<FIELD attrname="TB" fieldtype="bin.hex" SUBTYPE="Text"/>)",
                R"(<FIELD attrname="BB" fieldtype="bin.hex" SUBTYPE="Binary"/>)",
                R"(<FIELD attrname="BO" fieldtype="boolean"/>)",
                R"(<FIELD attrname="O" fieldtype="bin.hex" WIDTH="4" SUBTYPE="Binary"/>)",
            }));
  EXPECT_EQ(lines[20], "</FIELDS></METADATA><ROWDATA>");
  EXPECT_EQ(lines[21],
            "<ROW ID=\"7\" S=\"5\" F=\"0.5\" N2=\"12.3\" C=\"x    \" V=\"Чай &lt;зелёный&gt; "
            "&amp; &quot;Ё&quot;\" DT=\"20050317\" TM=\"12:34:567891\" "
            "TS=\"20050317T08:09:10120\" TB=\"" +
                generation::base64::encode(text::toCp1251("Да")) + "\" BB=\"QUI=\" BO=\"FALSE\"/>");
  EXPECT_EQ(lines[22], "</ROWDATA></DATAPACKET>");
}

// Text read through a UTF8 connection: characters that Windows-1251 lacks become character
// references, text blobs UTF-16 ("WideText"); both come back unchanged.
TEST(DataPacket, CharactersOutsideTheCodePageRoundTrip) {
  const char* ddl = "create table U (ID integer not null, V varchar(20), M blob sub_type 1)";
  TempDatabase source({ddl}, 3, "UTF8", "src.fdb");
  TempDatabase target({ddl}, 3, "UTF8", "dst.fdb");
  source.execute({"insert into U values (1, 'Жā中€😀', 'Ж中😀 текст')"}, "UTF8");
  auto from = source.connect("UTF8");
  std::string file = exportTable(*from, "U");
  EXPECT_NE(file.find("V=\"" + text::toCp1251("Ж") + "&#x101;&#x4E2D;\x88&#x1F600;\""),
            std::string::npos);
  EXPECT_NE(file.find("SUBTYPE=\"WideText\""), std::string::npos);
  auto to = target.connect("UTF8");
  EXPECT_TRUE(importTable(*to, "U", file, "ID").empty());
  EXPECT_EQ(target.scalar("select V from U", "UTF8"), "Жā中€😀");
  EXPECT_EQ(target.scalar("select M from U", "UTF8"), "Ж中😀 текст");
}

// The reader takes what other writers of data packets commonly put in: other field type
// names, a change-log attribute, a UTF-8 declaration, references in decimal.
TEST(DataPacket, ReadsCommonVariants) {
  std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAPACKET Version=\"2.0\"><METADATA>"
      "<FIELDS><FIELD attrname=\"A\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
      "<FIELD attrname=\"B\" fieldtype=\"string.uni\" WIDTH=\"20\"/>"
      "<FIELD attrname=\"C\" fieldtype=\"bcd\"/></FIELDS><PARAMS LCID=\"1049\"/>"
      "</METADATA><!-- a comment -> with > --><ROWDATA>"
      "<ROW RowState=\"4\" A=\"-1.50\" B=\"Ж&#1046;&#x416;\" C=\"7\"/>"
      "<ROW A='2'/></ROWDATA></DATAPACKET>";
  DataPacketReader r = readerOf(file);
  ASSERT_EQ(r.fieldCount(), 3);
  EXPECT_EQ(r.fields()[0].kind, DataPacketField::Kind::Exact);
  ASSERT_TRUE(r.next());
  EXPECT_EQ(r.value(0), db::Value::integer(-150, -2));
  EXPECT_EQ(r.value(1).text(), "ЖЖЖ");
  EXPECT_EQ(r.value(2), db::Value::integer(7));
  ASSERT_TRUE(r.next());
  EXPECT_EQ(r.value(0), db::Value::integer(2));
  EXPECT_TRUE(r.value(1).isNull());
  EXPECT_FALSE(r.next());
  EXPECT_FALSE(r.next());
}

// A packet with pending changes reads as the rows it holds now, by its change log where it
// has one, else by RowState: a row modified twice gives its last version.
TEST(DataPacket, ReadsTheRowsAsTheyAreNow) {
  auto names = [](const std::string& params, const std::string& rows) {
    DataPacketReader r = readerOf(
        "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"N\" fieldtype=\"string\"/></FIELDS>" +
        params + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>");
    std::string out;
    while (r.next())
      out += r.value(0).text() + std::to_string(r.rowNumber()) + " ";
    return out;
  };
  const std::string chain =
      "<ROW RowState=\"1\" N=\"a\"/><ROW RowState=\"9\" N=\"b\"/><ROW RowState=\"8\" N=\"c\"/>"
      "<ROW N=\"d\"/><ROW rowstate=\"2\" N=\"e\"/>";
  EXPECT_EQ(names("<PARAMS CHANGE_LOG=\"2 1 8 3 2 8 5 0 2\"/>", chain), "c3 d4 ");
  EXPECT_EQ(names("", chain), "c3 d4 ");
  // The log decides where there is one: here it deletes a row that has no RowState.
  EXPECT_EQ(names("<PARAMS CHANGE_LOG=\"4 4 2\"/>",
                  "<ROW N=\"a\"/><ROW N=\"d\"/><ROW N=\"x\"/><ROW N=\"z\"/>"),
            "a1 d2 x3 ");
  for (const char* bad : {"1 2", "1 x 8"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(names(std::string("<PARAMS CHANGE_LOG=\"") + bad + "\"/>", chain), Error);
  }
}

// A value longer than its field can hold refuses its row (left null, never built); the
// next row is read as usual.
TEST(DataPacket, ValuesLongerThanTheirFieldRefuseTheirRow) {
  DataPacketReader r = readerOf(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"S\" fieldtype=\"string\" WIDTH=\"3\"/>"
      "<FIELD attrname=\"O\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\" WIDTH=\"2\"/>"
      "</FIELDS></METADATA><ROWDATA><ROW S=\"Ёжи\" O=\"AAE=\"/><ROW S=\"Ёжик\"/>"
      "<ROW S=\"&#x4E2D;&#x4E2D;&#x4E2D;\" O=\"AAEC\"/><ROW S=\"" +
      std::string(100000, 'x') + "\"/><ROW S=\"ok\"/></ROWDATA></DATAPACKET>");
  std::vector<std::string> seen;
  while (r.next())
    seen.push_back(r.value(0).text() + "|" + (r.refusal() ? r.refusal()->text() : ""));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Ёжи|",
                      "|FileError: Значение поля S в записи 2 длиннее 3 символов.",
                      "中中中|FileError: Значение поля O в записи 3 длиннее 2 байт.",
                      "|FileError: Значение поля S в записи 4 длиннее 3 символов.",
                      "ok|",
                  }));
}

// A file cut anywhere, or one that is not a data packet, is an error; rows before the fault
// have been handed out.
TEST(DataPacket, TruncatedAndForeignFilesAreErrors) {
  std::string whole =
      "<?xml version=\"1.0\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\r\n"
      "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>\r\n</FIELDS></METADATA><ROWDATA>\r\n"
      "<ROW ID=\"1\"/>\r\n<ROW ID=\"2\"/>\r\n</ROWDATA></DATAPACKET>\r\n";
  size_t end = whole.find("</DATAPACKET>") + 13;
  for (size_t cut : {size_t(0), size_t(10), size_t(60), whole.find("<ROW ID=\"2") + 5,
                     whole.find("</ROWDATA>"), end - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::string part = whole.substr(0, cut);
    int rows = 0;
    try {
      DataPacketReader r = readerOf(part);
      while (r.next())
        ++rows;
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::File);
      EXPECT_TRUE(text::startsWith(e.message(), "Файл обновления T.xml повреждён в строке "))
          << e.message();
      EXPECT_TRUE(text::endsWith(e.message(), ": файл обрывается")) << e.message();
    }
    EXPECT_LE(rows, 2);
  }
  DataPacketReader r = readerOf(whole.substr(0, end));
  int rows = 0;
  while (r.next())
    ++rows;
  EXPECT_EQ(rows, 2);

  for (std::string foreign : {std::string("<?xml version = \"1.0\"?><Check_-list></Check_-list>"),
                              whole.substr(0, whole.find("<ROW ID=\"2")) + "<ROW ID=\"x\"/>"}) {
    try {
      DataPacketReader f = readerOf(foreign);
      while (f.next()) {
      }
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::File);
    }
  }
}

TEST(DataPacket, Base64) {
  struct Case {
    std::string bytes, text;
  };
  for (const Case& c : std::vector<Case>{{"", ""},
                                         {"A", "QQ=="},
                                         {"AB", "QUI="},
                                         {"ABC", "QUJD"},
                                         {std::string("\0\xFF\xFE", 3), "AP/+"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(generation::base64::encode(c.bytes), c.text);
    EXPECT_EQ(generation::base64::decode(c.text), c.bytes);
  }
  EXPECT_EQ(generation::base64::decode("QU\r\nJD"), "ABC");
  for (const char* bad : {"Q", "QQ=A", "Q!==", "QR=="})
    EXPECT_FALSE(generation::base64::decode(bad).has_value()) << bad;
}

TEST(UpdatePaths, FollowTheUpdateDirectory) {
  struct Case {
    std::string dir, file, list;
  };
  for (const Case& c :
       std::vector<Case>{{"C:\\Upd", "C:\\Upd\\Tables\\GOODS.xml", "C:\\Upd\\NameTables.xml"},
                         {"C:\\Upd\\", "C:\\Upd\\Tables\\GOODS.xml", "C:\\Upd\\NameTables.xml"},
                         {"", "Tables\\GOODS.xml", "NameTables.xml"},
                         {"D", "D:\\Tables\\GOODS.xml", "D:\\NameTables.xml"},
                         {"E:", "E:Tables\\GOODS.xml", "E:NameTables.xml"}}) {
    SCOPED_TRACE(c.dir);
    generation::UpdatePaths p(c.dir);
    EXPECT_EQ(p.updateFile("GOODS"), c.file);
    EXPECT_EQ(p.tableListFile(), c.list);
  }
}
