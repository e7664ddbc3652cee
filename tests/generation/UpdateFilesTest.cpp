#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GenFixture.h"
#include "base/Error.h"
#include "base/Text.h"
#include "generation/Base64.h"
#include "generation/DataPacketReader.h"
#include "generation/RowInserter.h"
#include "generation/UpdateFiles.h"
#include "support/TestPaths.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class UpdateFiles : public GenFixture {
 protected:
  void SetUp() override {
    newDb.execute(
        {"create table KINDS (KINDID integer not null primary key, NAME varchar(30))",
         "create table GOODS (ID integer not null primary key, KINDID integer, NAME varchar(30), "
         "PRICE numeric(15,2), MADE date, NOTE blob sub_type 1, "
         "constraint FK_GOODS_KINDS foreign key (KINDID) references KINDS)",
         "create table OTHER (ID integer)", "create generator GEN_GOODS",
         "create trigger GOODS_BI for GOODS before insert as begin new.NAME = upper(new.NAME); "
         "end",
         "insert into KINDS values (1, 'Напитки')", "insert into KINDS values (2, 'Прочее')",
         "insert into GOODS values (1, 1, 'Чай <зелёный>', 12.5, '17.03.2005', 'Заметка')",
         "insert into GOODS values (2, null, null, null, null, null)",
         "insert into GOODS values (3, 2, 'Кофе', 150, '01.01.2001', null)"});
    addProject(1);
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = 'C:\\Upd' where PROJECTID = 1"});
    addTable(1, 1, "KINDS", "KINDID");
    addTable(2, 2, "GOODS", "ID", "Y", "GEN_GOODS");
    addTable(3, 3, "OTHER", "ID");
    meta.execute({"update TABLES set ISUPDATEDATA = 'Y' where TABLEID in (1, 2)"});
    open();
  }
  std::filesystem::path native(const std::string& path) const { return fs.native(path); }
  std::string file(const std::string& path) const {
    auto bytes = fs.readFile(path);
    return bytes ? text::fromCp1251(*bytes) : std::string("<none>");
  }
  void writeList(const std::string& utf8) {
    ASSERT_TRUE(fs.createDirectories("C:\\Upd"));
    ASSERT_TRUE(fs.writeFile("C:\\Upd\\NameTables.xml", text::toCp1251(utf8)));
  }
  static std::string listOf(const std::vector<std::pair<std::string, std::string>>& tables,
                            const std::string& refresh = "True") {
    std::string xml =
        "<?xml version = \"1.0\"?><UpdatedData_-list><DateUpdate>30.12.1899"
        "</DateUpdate>\r\n";
    for (const auto& [t, k] : tables)
      xml += "<Updated_TableNames_><KeyName>" + k + "</KeyName>\r\n<RefreshTable>" + refresh +
             "</RefreshTable>\r\n<TableName>" + t + "</TableName>\r\n</Updated_TableNames_>\r\n";
    return xml + "</UpdatedData_-list>";
  }
  std::string triggerInactive() const {
    return newDb.scalar(
        "select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = 'GOODS_BI'");
  }
  std::string foreignKeys() const {
    return newDb.scalar(
        "select count(*) from rdb$relation_constraints where rdb$constraint_type = 'FOREIGN KEY'");
  }
  // Exports both flagged tables, then empties them in the database.
  void exportAndEmpty() {
    gen->writeUpdateFiles();
    newDb.execute({"delete from GOODS", "delete from KINDS"});
    log.clear();
  }
};

}  // namespace

// "Создать файлы обновлений": every flagged table in catalogue order, one update file each,
// and the table list file; a flagged table that cannot be opened is logged, gets no file,
// and still gets its entry. The last line says what was written.
TEST_F(UpdateFiles, ExportsTheFlaggedTablesAndTheTableList) {
  addTable(4, 4, "MISSING", "ID");
  meta.execute({"update TABLES set ISUPDATEDATA = 'Y' where TABLEID = 4"});
  gen->catalogue().refresh();
  gen->writeUpdateFiles();

  EXPECT_EQ(linesFrom("Connect Ok"),
            (std::vector<std::string>{"Connect Ok", "SQL: select * from KINDS", "",
                                      "SQL: select * from GOODS", "", "SQL: select * from MISSING",
                                      "", "Не открылась таблица MISSING для экспорта",
                                      "Получатель отсоединён.",
                                      "Записано файлов обновлений: 2 из 3 в каталог "
                                      "C:\\Upd\\Tables\\, список таблиц: "
                                      "C:\\Upd\\NameTables.xml"}));
  EXPECT_EQ(errorLines(), std::vector<std::string>{"Не открылась таблица MISSING для экспорта"});
  EXPECT_EQ(file("C:\\Upd\\NameTables.xml"),
            listOf({{"KINDS", "KINDID"}, {"GOODS", "ID"}, {"MISSING", "ID"}}));
  EXPECT_FALSE(fs.exists("C:\\Upd\\Tables\\MISSING.xml"));
  EXPECT_FALSE(fs.exists("C:\\Upd\\Tables\\OTHER.xml"));
  EXPECT_EQ(file("C:\\Upd\\Tables\\GOODS.xml"),
            "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
            "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\r\n"
            "<FIELD attrname=\"ID\" fieldtype=\"i4\" required=\"true\"/>\r\n"
            "<FIELD attrname=\"KINDID\" fieldtype=\"i4\"/>\r\n"
            "<FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"30\"/>\r\n"
            "<FIELD attrname=\"PRICE\" fieldtype=\"fixedFMT\" DECIMALS=\"2\" WIDTH=\"18\"/>\r\n"
            "<FIELD attrname=\"MADE\" fieldtype=\"dateTime\"/>\r\n"
            "<FIELD attrname=\"NOTE\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>\r\n"
            "</FIELDS></METADATA><ROWDATA>\r\n"
            "<ROW ID=\"1\" KINDID=\"1\" NAME=\"ЧАЙ &lt;ЗЕЛЁНЫЙ&gt;\" PRICE=\"12.5\" "
            "MADE=\"20050317T00:00:00000\" NOTE=\"" +
                generation::base64::encode(text::toCp1251("Заметка")) +
                "\"/>\r\n"
                "<ROW ID=\"2\"/>\r\n"
                "<ROW ID=\"3\" KINDID=\"2\" NAME=\"КОФЕ\" PRICE=\"150\" "
                "MADE=\"20010101T00:00:00000\"/>\r\n"
                "</ROWDATA></DATAPACKET>\r\n");
  ASSERT_TRUE(gen->updateFiles().updatedData().has_value());
  EXPECT_EQ(gen->updateFiles().updatedData()->items.size(), 3u);
}

// The table list file of one entry, byte for byte; a dollar sign in a table name is written
// as a reference and the import reads it back.
TEST_F(UpdateFiles, TheTableListFileForm) {
  newDb.execute({"create table PRICE$LIST (ID integer not null, P integer)",
                 "insert into PRICE$LIST values (5, 50)"});
  meta.execute({"update TABLES set ISUPDATEDATA = 'N'"});
  addTable(4, 4, "PRICE$LIST", "ID");
  meta.execute({"update TABLES set ISUPDATEDATA = 'Y' where TABLEID = 4"});
  gen->catalogue().refresh();
  gen->writeUpdateFiles();
  EXPECT_EQ(file("C:\\Upd\\NameTables.xml"),
            "<?xml version = \"1.0\"?><UpdatedData_-list><DateUpdate>30.12.1899</DateUpdate>\r\n"
            "<Updated_TableNames_><KeyName>ID</KeyName>\r\n"
            "<RefreshTable>True</RefreshTable>\r\n"
            "<TableName>PRICE&#x24;LIST</TableName>\r\n"
            "</Updated_TableNames_>\r\n"
            "</UpdatedData_-list>");
  EXPECT_TRUE(fs.exists("C:\\Upd\\Tables\\PRICE$LIST.xml"));
  newDb.execute({"update PRICE$LIST set P = 0"});
  gen->importUpdateFiles();
  EXPECT_EQ(rows(newDb, "select * from PRICE$LIST"), std::vector<std::string>{"5|50"});
}

// "Файл обновления" writes the current row's table; without the update folder the write
// fails as an error of the command. A blank table name is refused with an error box.
TEST_F(UpdateFiles, ExportsOneTableAndFailsWithoutTheFolder) {
  ASSERT_TRUE(gen->catalogue().locate("TABLENAME", db::Value::text("KINDS")));
  try {
    gen->writeUpdateFile();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::File);
    EXPECT_TRUE(
        text::startsWith(e.message(), "Не удаётся записать файл C:\\Upd\\Tables\\KINDS.xml"))
        << e.message();
  }
  ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
  ASSERT_TRUE(fs.writeFile("C:\\Upd\\Tables\\KINDS.xml", "old"));
  gen->writeUpdateFile();
  EXPECT_EQ(lines().back(), "Записан файл обновления: C:\\Upd\\Tables\\KINDS.xml");
  EXPECT_NE(file("C:\\Upd\\Tables\\KINDS.xml").find("<ROW KINDID=\"2\" NAME=\"Прочее\"/>"),
            std::string::npos);
  EXPECT_FALSE(fs.exists("C:\\Upd\\Tables\\KINDS.xml.part"));

  EXPECT_FALSE(gen->openRecipientTable("  "));
  EXPECT_EQ(prompter.shown(), std::vector<std::string>{"error: Не задано название таблицы!"});
}

// "Импортировать все таблицы": triggers, indexes and foreign keys off around the load, each
// table emptied and loaded from its file (the triggers do not fire), then everything back
// on and the counters.
TEST_F(UpdateFiles, ImportsEveryListedTable) {
  exportAndEmpty();
  newDb.execute({"insert into KINDS values (9, 'лишний')"});
  gen->importUpdateFiles();

  EXPECT_EQ(rows(newDb, "select * from KINDS order by 1"),
            (std::vector<std::string>{"1|Напитки", "2|Прочее"}));
  EXPECT_EQ(rows(newDb, "select ID, KINDID, NAME, PRICE, MADE, NOTE from GOODS order by 1"),
            (std::vector<std::string>{"1|1|ЧАЙ <ЗЕЛЁНЫЙ>|12.5|17.03.2005|Заметка",
                                      "2|<null>|<null>|<null>|<null>|<null>",
                                      "3|2|КОФЕ|150|01.01.2001|<null>"}));
  std::vector<std::string> l = lines();
  auto from = [&](const std::string& first, size_t n) {
    auto at = std::find(l.begin(), l.end(), first);
    return at == l.end() ? std::vector<std::string>{}
                         : std::vector<std::string>(at, at + std::min<ptrdiff_t>(n, l.end() - at));
  };
  EXPECT_EQ(
      from("Удаление старых данных", 10),
      (std::vector<std::string>{"Удаление старых данных", "Delete From KINDS", "",
                                "Восстановление новых данных из файла: ", "select * from KINDS",
                                "Удаление старых данных", "Delete From GOODS", "",
                                "Восстановление новых данных из файла: ", "select * from GOODS"}));
  EXPECT_NE(std::find(l.begin(), l.end(), "alter trigger GOODS_BI inactive;"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "alter trigger GOODS_BI active;"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "Обновление значений генераторов"), l.end());
  EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
            (std::vector<std::string>{"", "Количество ошибок: 0", "Количество предупреждений: 0",
                                      "Количество ошибок в скрипте: 0"}));
  EXPECT_EQ(triggerInactive(), "0");
  EXPECT_EQ(foreignKeys(), "1");
  EXPECT_EQ(newDb.scalar("select gen_id(GEN_GOODS, 0) from rdb$database"), "3");
}

// A row the recipient refuses is reported with its values and the server's message, counted,
// and the load goes on; the restore steps still run.
TEST_F(UpdateFiles, ARefusedRowIsReportedAndTheImportGoesOn) {
  exportAndEmpty();
  newDb.execute({"alter table GOODS add constraint CHEAP check (PRICE < 100)"});
  gen->counters().ErrorCount = 5;  // prepareImport starts the counters again
  gen->importUpdateFiles();

  EXPECT_EQ(rows(newDb, "select ID from GOODS order by 1"), (std::vector<std::string>{"1", "2"}));
  std::vector<std::string> e = errorLines();
  ASSERT_GE(e.size(), 5u);
  EXPECT_EQ(e[0], "Ошибка №1");
  EXPECT_EQ(e[1], "");
  EXPECT_EQ(e[2],
            "DatabaseError: Operation violates CHECK constraint CHEAP on view or table GOODS");
  EXPECT_EQ(e[e.size() - 2], "Запись не вставилась в таблице GOODS");
  EXPECT_EQ(e.back(), "Текст: ID=3|KINDID=2|NAME=КОФЕ|PRICE=150|MADE=01.01.2001|");
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  EXPECT_EQ(lines()[lines().size() - 3], "Количество ошибок: 1");
  EXPECT_EQ(triggerInactive(), "0");
  EXPECT_EQ(foreignKeys(), "1");
}

// With "Очищать таблицы при импорте" off the rows already there stay; the file's rows that
// collide with them are refused one by one, the others are added.
TEST_F(UpdateFiles, WithoutClearingTheOldRowsStay) {
  gen->writeUpdateFiles();
  newDb.execute({"delete from GOODS where ID = 3"});
  gen->options().clearTablesOnImport = false;
  ASSERT_TRUE(gen->catalogue().locate("TABLENAME", db::Value::text("GOODS")));
  gen->importUpdateFile();
  EXPECT_EQ(rows(newDb, "select ID from GOODS order by 1"),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(gen->counters().ErrorCount, 2);
  std::vector<std::string> l = lines();
  EXPECT_EQ(std::find(l.begin(), l.end(), "Удаление старых данных"), l.end());
}

// A missing file ends the import with an error after the restore steps. A damaged one (cut
// short, not a data packet) refuses its table alone: the table is left as it was, an error
// line names the file, the line and the reason, it is counted, and the tables after it are
// loaded.
TEST_F(UpdateFiles, BadFilesLeaveTheTableAsItWas) {
  gen->writeUpdateFiles();
  std::string goods = *fs.readFile("C:\\Upd\\Tables\\GOODS.xml");
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::string message;
    bool ends;
  };
  std::vector<Case> cases = {
      {"missing file", [&] { fs.removeFile("C:\\Upd\\Tables\\GOODS.xml"); },
       "FileError: Не найден файл обновления C:\\Upd\\Tables\\GOODS.xml.", true},
      {"truncated file",
       [&] { fs.writeFile("C:\\Upd\\Tables\\GOODS.xml", goods.substr(0, goods.size() - 40)); },
       "FileError: Файл обновления C:\\Upd\\Tables\\GOODS.xml повреждён в строке 12: файл "
       "обрывается.",
       false},
      {"not a data packet", [&] { fs.writeFile("C:\\Upd\\Tables\\GOODS.xml", "<html/>"); },
       "FileError: Файл обновления C:\\Upd\\Tables\\GOODS.xml повреждён в строке 1: это не пакет "
       "данных (html).",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.writeFile("C:\\Upd\\Tables\\GOODS.xml", goods);
    writeList(listOf({{"GOODS", "ID"}, {"KINDS", "KINDID"}}));
    newDb.execute({"update GOODS set NAME = 'было'", "update KINDS set NAME = 'было'"});
    c.spoil();
    std::string shown;
    try {
      gen->importUpdateFiles();
      EXPECT_FALSE(c.ends) << "no error";
    } catch (const Error& e) {
      EXPECT_TRUE(c.ends) << e.text();
      shown = e.text();
    }
    EXPECT_EQ(text::join(errorLines(), "\n"), "Ошибка №1\n\n" + c.message);
    if (c.ends) {
      EXPECT_EQ(shown, c.message);
    }
    EXPECT_EQ(rows(newDb, "select count(*), min(NAME) from GOODS"),
              std::vector<std::string>{"3|было"});
    // The table after the bad one is loaded unless the import ended.
    EXPECT_EQ(rows(newDb, "select min(NAME) from KINDS"),
              std::vector<std::string>{c.ends ? "было" : "Напитки"});
    EXPECT_EQ(gen->counters().ErrorCount, 1);
    EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");
    EXPECT_EQ(triggerInactive(), "0");
    EXPECT_EQ(foreignKeys(), "1");
  }
}

// The names of the table list file reach no statement unchecked: a name that is not one of
// the new database's tables, a SQL text among them, is an error line of its own and its
// entry is skipped (its text never runs); a key that is not a column of its table too. The
// other entries are loaded, entities in a name decoded and the name taken as the database
// holds it.
TEST_F(UpdateFiles, TableListNamesAreChecked) {
  exportAndEmpty();
  newDb.execute({"create table ORDERS (ID integer not null primary key)",
                 "execute block as declare i integer = 1; begin while (i <= 100) do begin "
                 "insert into ORDERS values (:i); i = i + 1; end end"});
  writeList(listOf({{"ORDERS where ID &gt; 50", "ID"},
                    {"NOSUCH", "ID"},
                    {"KINDS", "KINDID) values (1); --"},
                    {"kinds", "kindid"},
                    {"GOO&#68;S", "ID"}}));
  gen->importUpdateFiles();
  EXPECT_EQ(rows(newDb, "select count(*) from ORDERS"), std::vector<std::string>{"100"});
  EXPECT_EQ(rows(newDb, "select count(*) from KINDS"), std::vector<std::string>{"2"});
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), std::vector<std::string>{"3"});
  EXPECT_EQ(errorLines(),
            (std::vector<std::string>{
                "Ошибка №1", "",
                "FileError: Таблицы «ORDERS where ID > 50» из C:\\Upd\\NameTables.xml нет в новой "
                "базе данных; она пропущена.",
                "Ошибка №2", "",
                "FileError: Таблицы «NOSUCH» из C:\\Upd\\NameTables.xml нет в новой базе данных; "
                "она пропущена.",
                "Ошибка №3", "",
                "FileError: Поля «KINDID) values (1); --» таблицы KINDS из "
                "C:\\Upd\\NameTables.xml нет в новой базе данных; таблица пропущена."}));
  std::vector<std::string> l = lines();
  EXPECT_NE(std::find(l.begin(), l.end(), "Delete From KINDS"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "Delete From GOODS"), l.end());
  EXPECT_EQ(gen->counters().ErrorCount, 3);
}

// File columns the recipient lacks, and its computed columns, are left out; an entry whose
// RefreshTable is False is skipped; a list without entries loads nothing and says so.
TEST_F(UpdateFiles, ColumnsEntriesAndEmptyLists) {
  newDb.execute({"alter table GOODS add TOTAL computed by (PRICE * 2)"});
  gen->writeUpdateFiles();
  EXPECT_NE(file("C:\\Upd\\Tables\\GOODS.xml").find("TOTAL=\"25\""), std::string::npos);
  newDb.execute({"delete from GOODS", "alter table GOODS drop NOTE"});
  writeList(listOf({{"GOODS", "ID"}}));
  gen->importUpdateFiles();
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), std::vector<std::string>{"3"});
  EXPECT_EQ(gen->counters().ErrorCount, 0);

  newDb.execute({"delete from GOODS"});
  writeList(listOf({{"GOODS", "ID"}}, "False"));
  gen->importUpdateFiles();
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), std::vector<std::string>{"0"});

  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    if (present) writeList(listOf({}));
    if (!present) fs.removeFile("C:\\Upd\\NameTables.xml");
    log.clear();
    prompter.clearShown();
    gen->importUpdateFiles();
    EXPECT_EQ(prompter.shown(),
              std::vector<std::string>{
                  "error: Таблиц не найдено. Импортирование данных не произведено."});
    EXPECT_TRUE(lines().empty());
  }
}

// Packets as other writers of the packet family write them, each loaded into its own table
// through the recipient's connection without a character set and read back row by row: a
// change log or RowState (the rows as they are now), a character Windows-1251 lacks
// (refused for a Windows-1251 column, kept for a UTF8 one), attribute names in lower case
// (the width is honoured, and the memos are plain text, even one that reads as base64), a
// blank in a date-time, the exact number field types (and our earlier "fixedFMTBCD"), and
// Free Pascal's form (field names apart from the titles, memos as text).
TEST_F(UpdateFiles, LoadsThePacketsOfOtherWriters) {
  struct Case {
    std::string fixture, columns, select;
    std::vector<std::string> rows, errors;
  };
  const std::string names = "ID integer not null primary key, NAME varchar(20)";
  const std::vector<std::string> current = {"1|Чай зелёный", "3|Сок", "5|Квас"};
  const std::vector<Case> cases = {
      {"change_log.xml", names, "ID, NAME", current, {}},
      {"row_state.xml", names, "ID, NAME", current, {}},
      {"foreign_character.xml",
       names + ", U varchar(20) character set UTF8",
       "ID, NAME, U",
       {"2|и €|<null>", "3|<null>|Ω и €"},
       {"ConvertError: Значение поля NAME содержит символ «Ω», которого нет в кодировке "
        "Windows-1251."}},
      {"other_writers.xml",
       names + ", MADE date, NOTE blob sub_type 1",
       "ID, NAME, MADE, extract(millisecond from MADE), NOTE",
       {"1|Чай|24.12.2023 13:45:56|789|Заметка: <не base64>",
        "2|<null>|24.12.2023 13:45:56|0|xOA="},
       {"FileError: Значение поля NAME в записи 3 длиннее 10 символов."}},
      {"free_pascal.xml",
       names + ", MEMO blob sub_type 1",
       "ID, NAME, MEMO",
       {"1|Один|Test", "2|Два|1234", "3|Три|ABCD"},
       {}},
      {"exact_numbers.xml",
       "ID integer not null primary key, BCD numeric(9,2), FMT numeric(9,2), OLD numeric(9,2)",
       "ID, BCD, FMT, OLD",
       {"1|12.5|-1234567.89|0.01"},
       {}},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string table = "ITEMS" + std::to_string(id);
    newDb.execute({"create table " + table + " (" + c.columns + ")"});
    addTable(id, id, table, "ID");
    ++id;
    std::ifstream in(test::fixture("packets/" + c.fixture), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
    ASSERT_TRUE(fs.writeFile("C:\\Upd\\Tables\\" + table + ".xml", bytes));
    gen->catalogue().refresh();
    ASSERT_TRUE(gen->catalogue().locate("TABLENAME", db::Value::text(table)));
    log.clear();
    gen->importUpdateFile();
    EXPECT_EQ(rows(newDb, "select " + c.select + " from " + table + " order by 1", "UTF8"), c.rows);
    EXPECT_EQ(gen->counters().ErrorCount, static_cast<int>(c.errors.size()));
    std::vector<std::string> e = errorLines();
    for (const std::string& error : c.errors)
      EXPECT_NE(std::find(e.begin(), e.end(), error), e.end()) << text::join(e, "\n");
  }
}

// Unicode columns, through a connection without a character set or a UTF8 one, give the
// same file: Windows-1251 text with character references for what the code page lacks,
// fixed chars padded to their width in characters. An independent XML parser reads the
// characters back, and so does the import, through either connection.
TEST_F(UpdateFiles, UnicodeColumnsSurviveTheTrip) {
  newDb.execute(
      {"create table U8 (ID integer not null primary key, V varchar(10) character set "
       "UTF8, C char(10) character set UTF8, M blob sub_type 1 character set UTF8)"});
  newDb.execute({"insert into U8 values (1, 'Ω и €', 'Абв', 'Ω текст 😀')"}, "UTF8");
  addTable(9, 9, "U8", "ID");
  gen->catalogue().refresh();
  const std::string file = "C:\\Upd\\Tables\\U8.xml";
  const std::string select = "select ID, V, C || '.', M from U8";
  const std::vector<std::string> stored = {"1|Ω и €|Абв       .|Ω текст 😀"};
  ASSERT_EQ(rows(newDb, select, "UTF8"), stored);
  ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
  std::string first;
  for (const char* charset : {"", "UTF8"}) {
    SCOPED_TRACE(std::string("charset ") + charset);
    gen->passwords().recipient.charset = charset;
    ASSERT_TRUE(gen->catalogue().locate("TABLENAME", db::Value::text("U8")));
    gen->writeUpdateFile();
    std::string bytes = fs.readFile(file).value_or("");
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first);
    EXPECT_NE(bytes.find(text::toCp1251("<ROW ID=\"1\" V=\"&#x3A9; и €\" C=\"Абв       \" M=\"")),
              std::string::npos)
        << text::fromCp1251(bytes);
    EXPECT_NE(bytes.find("SUBTYPE=\"WideText\""), std::string::npos);

    std::string out;
    ASSERT_EQ(test::runCommand("PYTHONIOENCODING=utf-8 /usr/bin/python3 -c \"import sys, "
                               "xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).find("
                               "'ROWDATA/ROW'); print(r.get('V') + '|' + r.get('C') + '|')\" '" +
                                   fs.native(file).string() + "'",
                               &out, true),
              0)
        << out;
    EXPECT_EQ(out, "Ω и €|Абв       |\n");

    newDb.execute({"delete from U8"});
    gen->importUpdateFile();
    EXPECT_EQ(gen->counters().ErrorCount, 0) << text::join(errorLines(), "\n");
    EXPECT_EQ(rows(newDb, select, "UTF8"), stored);
  }
}

// The report of a refused row shows at most the first 200 characters of each value.
TEST_F(UpdateFiles, TheReportOfARefusedRowCutsLongValues) {
  std::string name(300, 'x');
  newDb.execute({"delete from GOODS"});
  writeList(listOf({{"KINDS", "KINDID"}}));
  ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
  ASSERT_TRUE(fs.writeFile(
      "C:\\Upd\\Tables\\KINDS.xml",
      "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"KINDID\" fieldtype=\"i4\"/><FIELD attrname=\"NAME\" fieldtype=\"string\" "
      "WIDTH=\"300\"/></FIELDS></METADATA><ROWDATA><ROW KINDID=\"7\" NAME=\"" +
          name + "\"/></ROWDATA></DATAPACKET>"));
  gen->importUpdateFiles();
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  EXPECT_EQ(errorLines().back(), "Текст: KINDID=7|NAME=" + name.substr(0, 200) + "|");
}

// The statement of the record inserter: five lines, null fields written as NULL.
TEST(RowInserter, BuildsTheInsertOfTheRecord) {
  std::string packet =
      "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"ID\" fieldtype=\"i4\"/><FIELD attrname=\"NAME\" fieldtype=\"string\"/>"
      "<FIELD attrname=\"NOTE\" fieldtype=\"string\"/></FIELDS></METADATA><ROWDATA>"
      "<ROW ID=\"1\" NAME=\"x\"/></ROWDATA></DATAPACKET>";
  generation::DataPacketReader record(std::make_unique<std::istringstream>(packet), "T");
  ASSERT_TRUE(record.next());
  framework::ScriptedPrompter prompter;
  generation::RowInserter u(prompter);
  u.TableName = "GOODS";
  u.DataSet = &record;
  struct Case {
    std::vector<std::string> keys, fields;
    std::string sql;
  };
  for (const Case& c : std::vector<Case>{
           {{"ID"},
            {"NAME", "NOTE"},
            "INSERT INTO GOODS (\r\nID,NAME,NOTE\r\n) VALUES (\r\n:ID,:NAME, NULL \r\n)"},
           {{""},
            {"NAME", " ", "NOTE"},
            "INSERT INTO GOODS (\r\nNAME,NOTE\r\n) VALUES (\r\n:NAME, NULL \r\n)"},
           {{"ID"}, {}, "INSERT INTO GOODS (\r\nID\r\n) VALUES (\r\n:ID\r\n)"},
           {{"ID", "NOTE"},
            {"NAME"},
            "INSERT INTO GOODS (\r\nID,NOTE,NAME\r\n) VALUES (\r\n:ID, NULL ,:NAME\r\n)"},
       }) {
    SCOPED_TRACE(c.sql);
    u.KeyFieldNames = c.keys;
    u.FieldNames = c.fields;
    EXPECT_EQ(u.buildInsert(), c.sql);
  }
  u.DataSet = nullptr;
  std::string error = "old";
  u.insertRecord(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(prompter.shown(), std::vector<std::string>{"error: Не указано свойство DataSet!"});
}
