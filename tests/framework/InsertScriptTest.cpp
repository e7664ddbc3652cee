#include <gtest/gtest.h>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/GridDescription.h"
#include "framework/InsertScript.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SelectionExport.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

TEST(InsertScript, TableNameFollowsTheFirstFromWord) {
  struct Case {
    const char* sql;
    const char* table;
  } cases[] = {
      {"select * from goods where ID > 1", "GOODS"},
      {"select DATEFROM from Goods", "GOODS"},
      {"select * from\r\n  T1\r\nwhere 1=1", "T1"},
      {"select (select max(ID) from U) from T", "T"},
      {"select 1 from rdb$database", "RDB$DATABASE"},
      {"select 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(InsertScript::tableName(c.sql), c.table);
  }
}

TEST(InsertScript, WritesAnInsertPerRecordWithQuotesDoubled) {
  test::TempDatabase db({"create table GOODS (ID integer, NAME varchar(20), MADE date)",
                         "insert into GOODS values (1, 'O''Brien', '17.03.2005')",
                         "insert into GOODS values (2, 'Хлеб', null)"});
  auto conn = db.connect();
  db::DataSet ds(*conn);
  ds.setCommandText("select * from goods order by ID");
  ds.open();
  const char* expected =
      "INSERT INTO GOODS (\r\nID,NAME,MADE\r\n) VALUES "
      "(\r\n'1','O''Brien','17.03.2005'\r\n)\r\n^\r\n"
      "INSERT INTO GOODS (\r\nID,NAME,MADE\r\n) VALUES (\r\n'2','Хлеб',NULL\r\n)\r\n^\r\n";
  EXPECT_EQ(InsertScript::build(ds), expected);

  // The script runs: the copy of the table gets the same rows.
  db.execute({"create table GOODS2 (ID integer, NAME varchar(20), MADE date)"});
  std::string script = text::replaceAll(InsertScript::build(ds), "INTO GOODS ", "INTO GOODS2 ");
  std::vector<std::string> statements;
  for (std::string& s : text::split(script, '^'))
    if (!text::isBlank(s)) statements.push_back(s);
  db.execute(statements);
  EXPECT_EQ(db.scalar("select NAME from GOODS2 where ID = 1"), "O'Brien");
  EXPECT_EQ(db.scalar("select MADE from GOODS2 where ID = 1"), "17.03.2005");
  EXPECT_EQ(db.scalar("select count(*) from GOODS2 where ID = 2 and MADE is null"), "1");

  platform::TempDriveFileSystem fs;
  ScriptedPrompter prompter;
  GridDescription grid;
  grid.dataSet = &ds;
  prompter.queuePath("C:\\goods");
  EXPECT_EQ(InsertScript::save(&grid, prompter, fs), "C:\\goods.sql");
  EXPECT_EQ(fs.readFile("C:\\goods.sql").value(), text::toCp1251(expected));
}

TEST(InsertScript, AGridWithoutDataIsTold) {
  platform::TempDriveFileSystem fs;
  ScriptedPrompter prompter;
  GridDescription grid;
  EXPECT_EQ(InsertScript::save(&grid, prompter, fs), "");
  grid.hasDataSource = false;
  EXPECT_EQ(InsertScript::save(&grid, prompter, fs), "");
  EXPECT_EQ(InsertScript::save(nullptr, prompter, fs), "");
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: Не указан DataSet", "error: Не указан DataSource"}));
}

TEST(SelectionExport, AppendsTheChosenFormatsExtensionOnce) {
  EXPECT_EQ(SelectionExport::filter(),
            "Text files (*.txt)|*.txt|Comma separated values (*.csv)|*.csv|HTML file (*.htm)|*.htm|"
            "Rich Text Format (*.rtf)|*.rtf|Microsoft Excel Workbook (*.xls)|*.xls|"
            "Borland Database Format (*.VCLDBIF)|*.VCLDBIF");
  EXPECT_EQ(SelectionExport::fileName("data", 5), "data.xls");
  EXPECT_EQ(SelectionExport::fileName("C:\\out\\data.XLS", 5), "C:\\out\\data.XLS");
  EXPECT_EQ(SelectionExport::fileName("data.txt", 2), "data.txt.csv");
  EXPECT_EQ(SelectionExport::fileName("data", 6), "data.VCLDBIF");
}
