#include <gtest/gtest.h>

#include <filesystem>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "generation/SampleProject.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

using namespace klonar;
using generation::SampleProject;

namespace {

class SampleProjectTest : public testing::Test {
 protected:
  std::vector<std::string> rows(const std::string& sql) { return meta.rows(sql); }
  static std::vector<std::string> rowsOf(const std::string& database, const std::string& sql) {
    db::Connection c(
        db::ConnectionParams{.database = database, .user = "SYSDBA", .charset = "WIN1251"});
    return test::queryRows(c, sql);
  }
  int build() {
    auto c = meta.connect();
    return sample.build(*c, db::ConnectionParams{.user = "SYSDBA"}, fs);
  }

  test::TempDatabase meta{shell::MetadataSchema::statements()};
  platform::TempFolder dir;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  SampleProject sample{(dir / "sample").string()};
};

}  // namespace

// The sample comes after what the metadata database holds: the next PROJECTID, TABLEID
// and SCRIPTFILEID; its scripts are stored and written to disk in Windows-1251.
TEST_F(SampleProjectTest, BuildsTheDatabasesScriptsAndProjectAfterTheRowsThere) {
  meta.execute(
      {"insert into PROJECT (PROJECTID, NAMEPROJECT) values (3, 'Свой')",
       "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME) values (40, 0, 3, 'A')",
       "insert into SCRIPTFILES (SCRIPTFILEID, PROJECTID) values (5, 3)"});
  auto c = meta.connect();
  EXPECT_FALSE(sample.exists(*c, fs));
  EXPECT_EQ(build(), 4);
  EXPECT_EQ(sample.find(*c), 4);
  EXPECT_TRUE(sample.exists(*c, fs));

  std::string folder = (dir / "sample").string();
  EXPECT_EQ(rows("select NAMEPROJECT, OLDALIASNAME, ALIASNAME, LOGTABLENAME, NEWUPDATEDIRECTORY "
                 "from PROJECT where PROJECTID = 4"),
            std::vector<std::string>{"Пример: переход на новую версию|" + folder + "/old.fdb|" +
                                     folder + "/new.fdb|CHANGES|" + folder + "/updates"});
  EXPECT_EQ(rows("select TABLEID, SORTTBL, TABLENAME, PRIMARYINDFIELD, ISISPOLZ, ISUPDATEDATA, "
                 "ISMYDATA, GENLOGTRIGGERS, GENNAME, PROCGENNAME from TABLES "
                 "where PROJECTID = 4 order by TABLEID"),
            (std::vector<std::string>{
                "41|1|KINDS|KINDID|Y|Y|N|N|<null>|<null>",
                "42|2|GOODS|ID|Y|N|Y|Y|GEN_GOODS|ProcGEN_GOODS",
                "43|3|CLIENTS|CLIENTID|Y|N|Y|N|GEN_CLIENTS|ProcGEN_CLIENTS",
                "44|4|OBSOLETE|<null>|N|N|N|N|<null>|<null>",
            }));
  EXPECT_EQ(rows("select TABLEID, TABLEFILTERID, FILTERTABLE from TABLESFILTERS "
                 "order by TABLEFILTERID"),
            (std::vector<std::string>{"43|1|where CLIENTS.ARCHIVE is null",
                                      "43|2|where CLIENTS.ARCHIVE = 'N'"}));
  EXPECT_EQ(rows("select SCRIPTFILEID, SCRIPTORDERID, ISISPOLZ, BEFORECOPY, SCRIPTFILENAME "
                 "from SCRIPTFILES where PROJECTID = 4 order by SCRIPTFILEID"),
            (std::vector<std::string>{"6|6|Y|Y|" + folder + "/scripts/before_copy.sql",
                                      "7|7|Y|N|" + folder + "/scripts/after_copy.sql"}));
  for (const char* name : SampleProject::kScripts) {
    SCOPED_TRACE(name);
    std::string text = SampleProject::scriptText(name);
    EXPECT_NE(text.find(name[0] == 'b' ? "Цена; перенесена" : "дорогие товары"), std::string::npos);
    EXPECT_EQ(fs.readFile(sample.scriptFile(name)).value(), text::toCp1251(text));
    EXPECT_EQ(rows("select SCRIPTDATA from SCRIPTFILES where SCRIPTFILENAME = " +
                   test::sqlLiteral(sample.scriptFile(name))),
              std::vector<std::string>{text});
  }
  EXPECT_EQ(rowsOf(sample.oldDatabase(), "select count(*) from GOODS"),
            std::vector<std::string>{"4"});
  EXPECT_EQ(rowsOf(sample.oldDatabase(), "select NAME from KINDS where KINDID = 2"),
            std::vector<std::string>{"Хлеб и выпечка"});
  EXPECT_EQ(rowsOf(sample.newDatabase(), "select count(*) from GOODS"),
            std::vector<std::string>{"0"});
  EXPECT_TRUE(std::filesystem::is_directory(sample.updateFolder()));
}

// Built again, the sample keeps its PROJECTID and the project's other columns; its catalogue
// and scripts are replaced, not added to, and the new database is empty again. A database
// of the sample in use stops the rebuild with an error naming it.
TEST_F(SampleProjectTest, RebuildingReplacesTheSampleUnderItsNumber) {
  ASSERT_EQ(build(), 1);
  meta.execute(
      {"update PROJECT set PROJECTFILENAME = 'sklad', NAMEPROJECT = 'Мой' "
       "where PROJECTID = 1",
       "insert into PROJECT (PROJECTID, NAMEPROJECT) values (2, 'Второй')"});
  db::Connection::dropDatabase({.database = sample.oldDatabase(), .user = "SYSDBA"});
  {
    db::Connection held(db::ConnectionParams{
        .database = sample.newDatabase(), .user = "SYSDBA", .charset = "WIN1251"});
    held.execute("insert into KINDS (KINDID, NAME) values (1, 'copied')");
    held.open();
    try {
      build();
      FAIL() << "a database in use was rebuilt";
    } catch (const Error& e) {
      EXPECT_NE(e.message().find(sample.newDatabase()), std::string::npos) << e.message();
    }
  }
  EXPECT_EQ(rows("select count(*) from TABLES"), std::vector<std::string>{"4"});

  EXPECT_EQ(build(), 1);
  EXPECT_EQ(
      rows("select PROJECTID, NAMEPROJECT, PROJECTFILENAME from PROJECT order by 1"),
      (std::vector<std::string>{"1|Пример: переход на новую версию|sklad", "2|Второй|<null>"}));
  EXPECT_EQ(rows("select count(*), min(TABLEID) from TABLES where PROJECTID = 1"),
            std::vector<std::string>{"4|1"});
  EXPECT_EQ(rows("select count(*) from TABLESFILTERS"), std::vector<std::string>{"2"});
  EXPECT_EQ(rows("select count(*) from SCRIPTFILES"), std::vector<std::string>{"2"});
  EXPECT_EQ(rowsOf(sample.newDatabase(), "select count(*) from KINDS"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rowsOf(sample.oldDatabase(), "select count(*) from CLIENTS"),
            std::vector<std::string>{"3"});
}
