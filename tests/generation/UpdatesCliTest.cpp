#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Cli.h"
#include "GenFixture.h"
#include "base/Text.h"
#include "support/ScopedEnv.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class UpdatesCli : public GenFixture {
 protected:
  void SetUp() override {
    newDb.execute({"create table KINDS (KINDID integer not null primary key, NAME varchar(30))",
                   "insert into KINDS values (1, 'Напитки')",
                   "insert into KINDS values (2, 'Прочее')"});
    oldDb.execute({"create table KINDS (KINDID integer not null, NAME varchar(30), X integer)",
                   "insert into KINDS values (7, 'Старый', 1)"});
    addProject(1);
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = 'C:\\Upd' where PROJECTID = 1"});
    addTable(1, 1, "KINDS", "KINDID");
    meta.execute({"update TABLES set ISUPDATEDATA = 'Y'"});
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result run(std::vector<std::string> args, bool project = true) {
    if (project)
      args.insert(args.end(), {"--metadata", meta.path(), "--user", "SYSDBA", "--options-file",
                               (meta.folder().path() / "options.ini").string()});
    std::ostringstream out, err;
    int code = cli::runCli(args, out, err, fs);
    return {code, out.str(), err.str()};
  }
  static bool has(const std::string& out, const std::string& line) {
    for (const std::string& l : text::splitLines(out))
      if (l == line) return true;
    return false;
  }
};

}  // namespace

// The update file commands print the log and exit by the counters; a refused row makes 3,
// an error 1 (after the restore steps, whose counters are printed).
TEST_F(UpdatesCli, ExportAndImportTheUpdateFiles) {
  Result r = run({"export-updates", "--project", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs.exists("C:\\Upd\\Tables\\KINDS.xml"));
  EXPECT_TRUE(fs.exists("C:\\Upd\\NameTables.xml"));
  EXPECT_EQ(run({"export-update", "--project", "1", "--table", "kinds"}).code, 0);

  newDb.execute({"update KINDS set NAME = 'x'"});
  r = run({"import-updates", "--project", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.out, "Восстановление новых данных из файла: "));
  EXPECT_TRUE(has(r.out, "Количество ошибок: 0"));
  EXPECT_EQ(rows(newDb, "select NAME from KINDS order by 1"),
            (std::vector<std::string>{"Напитки", "Прочее"}));

  r = run(
      {"import-update", "--project", "1", "--table", "KINDS", "--set", "cmClearTables_Import=off"});
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(has(r.out, "Количество ошибок: 2"));

  fs.removeFile("C:\\Upd\\Tables\\KINDS.xml");
  r = run({"import-updates", "--project", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "FileError: Не найден файл обновления C:\\Upd\\Tables\\KINDS.xml.\n");
  EXPECT_TRUE(has(r.out, "Количество ошибок: 1"));
  EXPECT_EQ(rows(newDb, "select count(*) from KINDS"), std::vector<std::string>{"2"});
}

// Small broken packets, as a fuzzer makes them: each refuses its whole table (no row of it
// loaded, the table as it was) with one error line naming the file, the line and the reason,
// the next table is loaded, and the import exits 3.
TEST_F(UpdatesCli, ABrokenPacketRefusesItsTable) {
  newDb.execute(
      {"create table PACK (ID integer not null primary key, NAME varchar(10), "
       "NOTE blob sub_type 1)",
       "insert into PACK values (9, 'было', null)"});
  addTable(2, 2, "PACK", "ID");
  ASSERT_EQ(run({"export-updates", "--project", "1"}).code, 0);
  ASSERT_TRUE(fs.writeFile(
      "C:\\Upd\\NameTables.xml",
      "<?xml version = \"1.0\"?><UpdatedData_-list><DateUpdate>30.12.1899</DateUpdate>\r\n"
      "<Updated_TableNames_><KeyName>ID</KeyName>\r\n<RefreshTable>True</RefreshTable>\r\n"
      "<TableName>PACK</TableName>\r\n</Updated_TableNames_>\r\n"
      "<Updated_TableNames_><KeyName>KINDID</KeyName>\r\n<RefreshTable>True</RefreshTable>\r\n"
      "<TableName>KINDS</TableName>\r\n</Updated_TableNames_>\r\n</UpdatedData_-list>"));
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\r\n"
      "<FIELD attrname=\"ID\" fieldtype=\"i4\" required=\"true\"/>\r\n"
      "<FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"10\"/>\r\n"
      "<FIELD attrname=\"NOTE\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>\r\n"
      "</FIELDS></METADATA><ROWDATA>\r\n";                                  // lines 1 to 6
  const std::string row1 = "<ROW ID=\"1\" NAME=\"a\" NOTE=\"YQ==\"/>\r\n";  // line 7
  const std::string row2 = "<ROW ID=\"2\" NAME=\"b\"/>\r\n";                // line 8
  const std::string row3 = "<ROW ID=\"3\" NAME=\"c\"/>\r\n";                // line 9
  const std::string end = "</ROWDATA></DATAPACKET>\r\n";
  struct Case {
    std::string name, packet, reason;
  };
  const std::vector<Case> cases = {
      {"an early end", head + row1 + end + row2 + row3 + end,
       "в строке 9: данные после конца пакета"},
      {"a misspelt row", head + row1 + "<RoW ID=\"2\" NAME=\"b\"/>\r\n" + row3 + end,
       "в строке 8: неизвестный элемент RoW"},
      {"an unknown attribute",
       head + row1 + "<ROW ID=\"2\" NAME=\"b\" NAMEX=\"q\"/>\r\n" + row3 + end,
       "в строке 8: неизвестный атрибут NAMEX в записи 2"},
      {"a missing blank", head + row1 + "<ROW ID=\"2\"NAME=\"b\"/>\r\n" + row3 + end,
       "в строке 8: неверный тег (attributes construct error)"},
      {"bad base64", head + "<ROW ID=\"1\" NAME=\"a\" NOTE=\"YQ=!\"/>\r\n" + row2 + row3 + end,
       "в строке 7: неверное значение поля NOTE в записи 1"},
      {"a value of the wrong type", head + row1 + "<ROW ID=\"2x\" NAME=\"b\"/>\r\n" + row3 + end,
       "в строке 8: неверное значение поля ID в записи 2"},
      {"text between the rows", head + row1 + "garbage\r\n" + row2 + row3 + end,
       "в строке 8: текст между элементами"},
      {"a document type", "<!DOCTYPE x [<!ENTITY e \"e\">]>\r\n" + head + row1 + end,
       "в строке 1: объявления типа документа не допускаются"},
      {"cut short", head + row1 + row2 + row3.substr(0, 10), "в строке 9: файл обрывается"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newDb.execute({"update KINDS set NAME = 'x'"});
    ASSERT_TRUE(fs.writeFile("C:\\Upd\\Tables\\PACK.xml", c.packet));
    Result r = run({"import-updates", "--project", "1"});
    EXPECT_EQ(r.code, 3) << r.out << r.err;
    EXPECT_TRUE(has(
        r.out, "FileError: Файл обновления C:\\Upd\\Tables\\PACK.xml повреждён " + c.reason + "."))
        << r.out;
    EXPECT_TRUE(has(r.out, "Количество ошибок: 1")) << r.out;
    EXPECT_EQ(rows(newDb, "select ID, NAME from PACK"), std::vector<std::string>{"9|было"});
    EXPECT_EQ(rows(newDb, "select NAME from KINDS order by 1"),
              (std::vector<std::string>{"Напитки", "Прочее"}));
  }
  ASSERT_TRUE(fs.writeFile("C:\\Upd\\Tables\\PACK.xml", head + row1 + row2 + row3 + end));
  EXPECT_EQ(run({"import-updates", "--project", "1"}).code, 0);
  EXPECT_EQ(rows(newDb, "select ID, NAME, NOTE from PACK order by 1"),
            (std::vector<std::string>{"1|a|a", "2|b|<null>", "3|c|<null>"}));
}

// An export whose table does not open (a character that the WIN1251 connection cannot
// carry) logs its error line and exits 3, the previous file left in place; without a
// character set the same table is exported.
TEST_F(UpdatesCli, AnExportThatFailsExitsWithErrors) {
  newDb.execute({"create table U8 (ID integer, V varchar(10) character set UTF8)"});
  newDb.execute({"insert into U8 values (1, 'Ω и €')"}, "UTF8");
  addTable(2, 2, "U8", "ID");
  ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
  ASSERT_TRUE(fs.writeFile("C:\\Upd\\Tables\\U8.xml", "old"));
  Result r =
      run({"export-update", "--project", "1", "--table", "U8", "--recipient-charset", "WIN1251"});
  EXPECT_EQ(r.code, 3) << r.out << r.err;
  EXPECT_TRUE(has(r.out, "Не открылась таблица U8 для экспорта")) << r.out;
  EXPECT_TRUE(has(r.out, "Получатель отсоединён.")) << r.out;
  EXPECT_EQ(fs.readFile("C:\\Upd\\Tables\\U8.xml"), "old");

  r = run({"export-update", "--project", "1", "--table", "U8"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(fs.readFile("C:\\Upd\\Tables\\U8.xml")->find("V=\"&#x3A9;"), std::string::npos);
}

TEST_F(UpdatesCli, BadUsage) {
  struct Case {
    std::vector<std::string> args;
    bool project;
    int code;
  };
  const std::vector<Case> cases = {
      {{"export-update", "--project", "1"}, true, 2},
      {{"export-update", "--project", "1", "--table", "NOSUCH"}, true, 1},
      {{"import-update", "--project", "1", "--table", "NOSUCH"}, true, 1},
      {{"copy-table", "--source", "a", "--source-table", "T", "--recipient", "b",
        "--recipient-table", "T"},
       false,
       2},
      {{"copy-table", "--by", "colour", "--source", "a", "--source-table", "T", "--recipient", "b",
        "--recipient-table", "T"},
       false,
       2},
      {{"copy-table", "--by", "name", "--source-table", "T", "--recipient", "b",
        "--recipient-table", "T"},
       false,
       2},
      {{"copy-table", "--by", "name", "--source", "nosuch.fdb", "--source-table", "T",
        "--recipient", "b", "--recipient-table", "T"},
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::join(c.args, " "));
    EXPECT_EQ(run(c.args, c.project).code, c.code);
  }
}

// copy-table: a database file by name (the boxes on stderr, nothing on stdout), and a dBase
// table of an alias of the machine profile by number.
TEST_F(UpdatesCli, CopiesOneTable) {
  std::vector<std::string> logins = {"--source-password", "masterkey", "--recipient-password",
                                     "masterkey"};
  auto copy = [&](std::vector<std::string> args) {
    args.insert(args.end(), logins.begin(), logins.end());
    return run(args, false);
  };
  newDb.execute({"delete from KINDS"});
  Result r = copy({"copy-table", "--by", "name", "--source", oldDb.path(), "--source-table",
                   "KINDS", "--recipient", newDb.path(), "--recipient-table", "KINDS",
                   "--source-charset", "WIN1251", "--recipient-charset", "WIN1251"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Скопировано записей: 1\n");
  EXPECT_EQ(r.err, "Ошибка!!!\n");
  EXPECT_EQ(rows(newDb, "select * from KINDS"), std::vector<std::string>{"7|Старый"});

  std::filesystem::path dir = meta.folder().path() / "dbf";
  std::filesystem::create_directories(dir);
  DBFHandle h = DBFCreate((dir / "kinds.dbf").string().c_str());
  DBFAddField(h, "ID", FTInteger, 5, 0);
  DBFAddField(h, "NAME", FTString, 20, 0);
  DBFWriteIntegerAttribute(h, 0, 0, 8);
  DBFWriteStringAttribute(h, 0, 1, "dbf");
  DBFClose(h);
  std::filesystem::path machine = meta.folder().path() / "machine.ini";
  std::ofstream(machine) << "[Aliases]\r\nOLD=" << dir.string() << "\r\n";
  test::ScopedEnv env("KLONAR_MACHINE", machine.string());
  r = copy({"copy-table", "--by", "number", "--alias", "OLD", "--source-table", "KINDS",
            "--recipient", newDb.path(), "--recipient-table", "KINDS"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(rows(newDb, "select * from KINDS order by 1"),
            (std::vector<std::string>{"7|Старый", "8|dbf"}));
}
