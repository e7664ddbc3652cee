#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Cli.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "support/TempDatabase.h"

using namespace klonar;

namespace {

struct CliRun {
  int code;
  std::string out, err;
};

CliRun runCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  int code = cli::runCli(args, out, err, fs);
  return {code, out.str(), err.str()};
}

// "NAME TYPE(size) NOT NULL" of every column of a table, in table order.
std::vector<std::string> columnsOf(db::Connection& c, const std::string& table) {
  db::Statement st(c);
  st.prepare(
      "select rf.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, "
      "f.rdb$character_length, rf.rdb$null_flag from rdb$relation_fields rf "
      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
      "where rf.rdb$relation_name = :T order by rf.rdb$field_position");
  st.setParam("T", db::Value::text(table));
  st.execute();
  std::vector<std::string> cols;
  while (st.fetch()) {
    std::string type;
    switch (st.value(1).toInt()) {
      case 8:
        type = "INTEGER";
        break;
      case 14:
        type = "CHAR(" + st.value(3).text() + ")";
        break;
      case 37:
        type = "VARCHAR(" + st.value(3).text() + ")";
        break;
      case 35:
        type = "TIMESTAMP";
        break;
      case 261:
        type = "BLOB SUB_TYPE " + st.value(2).text();
        break;
      default:
        type = "type " + st.value(1).text();
    }
    cols.push_back(text::trim(st.value(0).text()) + " " + type +
                   (st.value(4).isNull() ? "" : " NOT NULL"));
  }
  return cols;
}

std::vector<std::string> primaryKeyOf(db::Connection& c, const std::string& table) {
  db::DataSet probe(c);
  probe.setCommandText("select * from " + table);
  return probe.keyFields();
}

}  // namespace

TEST(InitMetadata, CreatesEveryTableWithItsColumnsAndKeys) {
  platform::TempFolder dir;
  std::string path = (dir / "meta.fdb").string();
  CliRun r = runCli({"init-metadata", path, "--user", "SYSDBA"});
  ASSERT_EQ(r.code, 0) << r.err;
  db::ConnectionParams p{.database = path, .user = "SYSDBA", .charset = "WIN1251"};
  db::Connection c(p);
  c.open();
  EXPECT_EQ(
      columnsOf(c, "TABLES"),
      (std::vector<std::string>{
          "SORTTBL INTEGER NOT NULL", "PROJECTID INTEGER",         "TABLEID INTEGER NOT NULL",
          "TABLENAME VARCHAR(255)",   "RUSNAMETABLE VARCHAR(255)", "PRIMARYINDFIELD VARCHAR(255)",
          "ISISPOLZ CHAR(1)",         "ISUPDATEDATA CHAR(1)",      "ISMYDATA CHAR(1)",
          "GENTRIGGERKEY CHAR(1)",    "GENLOGTRIGGERS CHAR(1)",    "GENNAME VARCHAR(150)",
          "PROCGENNAME VARCHAR(150)", "ISCLEARING CHAR(1)",        "FILTERCLEARING VARCHAR(1024)",
          "PROCGEN CHAR(1)",          "TRIGGEN CHAR(1)",           "GENGEN CHAR(1)",
          "IMPORTDATA CHAR(1)",       "COPYDATA CHAR(1)"}));
  EXPECT_EQ(columnsOf(c, "SCRIPTFILES"),
            (std::vector<std::string>{"SCRIPTFILEID INTEGER NOT NULL", "PROJECTID INTEGER",
                                      "SCRIPTFILENAME VARCHAR(1500)", "ISISPOLZ CHAR(1)",
                                      "SCRIPTORDERID INTEGER", "BEFORECOPY CHAR(1)",
                                      "SCRIPTDATA BLOB SUB_TYPE 1"}));
  EXPECT_EQ(columnsOf(c, "FILESMODULE"),
            (std::vector<std::string>{"MODULEID INTEGER NOT NULL", "FILESMODULEID INTEGER NOT NULL",
                                      "SOURCEFULENAME VARCHAR(255)"}));
  EXPECT_EQ(columnsOf(c, "ERR_NAT").size(), 4u);
  struct Key {
    const char* table;
    std::vector<std::string> key;
  } keys[] = {
      {"PROJECT", {"PROJECTID"}},
      {"TABLESFILTERS", {"TABLEID", "TABLEFILTERID"}},
      {"COPYFILES", {"PROJECTID", "GROUPSETUPID", "COPYFILESID"}},
      {"DIRECTORYINST", {"PROJECTID", "VALUENAME"}},
      {"SETSMODULS", {"MODUL_ID"}},
      {"SETUPDIALOGS", {"PROJECTID", "DIAGOGSID"}},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.table);
    EXPECT_EQ(primaryKeyOf(c, k.table), k.key);
  }
  db::Statement dialect(c);
  dialect.prepare("select mon$sql_dialect from mon$database");
  dialect.execute();
  ASSERT_TRUE(dialect.fetch());
  EXPECT_EQ(dialect.value(0).toInt(), 1);
}

TEST(InitMetadata, NeverOverwritesAnExistingFile) {
  platform::TempFolder dir;
  std::string path = (dir / "meta.fdb").string();
  std::ofstream(path) << "not a database";
  for (const char* command : {"init-metadata", "init-settings"}) {
    CliRun r = runCli({command, path});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("уже существует"), std::string::npos) << r.err;
  }
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "not a database");
}

TEST(InitSettings, CreatesTheStoreWithItsDeleteProcedure) {
  platform::TempFolder dir;
  std::string path = (dir / "ini.fdb").string();
  ASSERT_EQ(runCli({"init-settings", path, "--user", "SYSDBA"}).code, 0);
  db::Connection c(db::ConnectionParams{.database = path, .user = "SYSDBA", .charset = "WIN1251"});
  c.execute("insert into PROJECTS values (1, 'klonar', 'Иван')");
  c.execute("insert into SECTIONS (SECTIONID, PROJID, SECTIONNAME) values (1, 1, 'A')");
  c.execute("insert into SECTIONS (SECTIONID, PROJID, SECTIONNAME) values (2, 1, 'B')");
  db::Statement del(c);
  del.prepare("EXECUTE PROCEDURE DEL_INI_INFO(:USERNAME, :PROGNAME, :SECTIONNAME)");
  del.setParam("USERNAME", db::Value::text("Иван"));
  del.setParam("PROGNAME", db::Value::text("klonar"));
  del.setParam("SECTIONNAME", db::Value::text("A"));
  del.execute();
  db::Statement left(c);
  left.prepare("select list(SECTIONNAME) from SECTIONS");
  left.execute();
  ASSERT_TRUE(left.fetch());
  EXPECT_EQ(left.value(0).text(), "B");
}

TEST(ShowMetadata, ListsTablesAndRowsOfTheDefaultEntry) {
  platform::TempFolder dir;
  std::string path = (dir / "meta.fdb").string();
  ASSERT_EQ(runCli({"init-metadata", path}).code, 0);
  std::ofstream(dir / "klonar.ini") << "Demo|" << path << "|\xC4\xE0|\r\n";  // "Да"
  CliRun r = runCli({"show-metadata", "--list", (dir / "klonar.ini").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("PROJECT (0 rows): PROJECTID INTEGER NOT NULL, NAMEPROJECT VARCHAR(255)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ERR_NAT (0 rows)"), std::string::npos);
}

// What a new user does without a window: init sets the data folder up, sample builds the
// sample project there, and its generation fills the new database with the sample's rows.
TEST(InitAndSample, InitThenSampleThenGenerateGiveTheSamplesRows) {
  platform::TempFolder dir;
  std::string home = (dir / "home").string();
  CliRun init = runCli({"init", "--home", home, "--user", "SYSDBA"});
  ASSERT_EQ(init.code, 0) << init.err;
  EXPECT_EQ(init.out, "Metadata database created: " + home + "/klonar.fdb\n" +
                          "Settings database created: " + home + "/klonar_ini.fdb\n" +
                          "Database list written: " + home + "/klonar.ini\n");
  CliRun again = runCli({"--home", home, "init"});
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "The database list " + home +
                           "/klonar.ini names a metadata database "
                           "already: " +
                           home + "/klonar.fdb\n");

  CliRun sample = runCli({"sample", "--home", home, "--user", "SYSDBA"});
  ASSERT_EQ(sample.code, 0) << sample.err;
  EXPECT_EQ(sample.out,
            "Sample project 1 built in " + home + "/sample: Пример: переход на новую версию\n");
  CliRun run = runCli({"generate", "--home", home, "--user", "SYSDBA", "--project", "1",
                       "--options-file", (dir / "options.ini").string()});
  EXPECT_EQ(run.code, 3) << run.err;  // the old column OLDCODE is gone: two warnings
  std::vector<std::string> lines = text::splitLines(run.out);
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Количество ошибок: 0", "Количество предупреждений: 2",
                                      "Количество ошибок в скрипте: 0"}));
  db::Connection c(db::ConnectionParams{
      .database = home + "/sample/new.fdb", .user = "SYSDBA", .charset = "WIN1251"});
  auto rows = [&](const std::string& sql) { return test::queryRows(c, sql); };
  EXPECT_EQ(rows("select ID, KINDID, NAME, PRICE, QTY from GOODS order by ID"),
            (std::vector<std::string>{"10|1|Чай чёрный «Ёлочка»|125.5|1", "11|1|Кофе молотый|310|1",
                                      "57|2|Батон нарезной|42.9|0", "58|<null>|<null>|<null>|0"}));
  EXPECT_EQ(rows("select KINDID, NAME, SORTNO from KINDS order by KINDID"),
            (std::vector<std::string>{"1|Напитки|10", "2|Хлеб и выпечка|20", "3|<null>|30"}));
  EXPECT_EQ(rows("select CLIENTID from CLIENTS order by CLIENTID"),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(rows("select ID, PRICE, NOTE from PRICE_HISTORY"),
            std::vector<std::string>{"10|130|Цена; перенесена"});
}
