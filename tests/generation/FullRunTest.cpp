#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class FullRun : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
         "create table GOODS (ID integer not null primary key, KINDID integer, "
         "NAME varchar(20))",
         "insert into KINDS values (1, 'Напитки')", "insert into KINDS values (2, 'Хлеб')",
         "insert into GOODS values (10, 1, 'Чай')", "insert into GOODS values (57, 2, 'Батон')",
         "insert into GOODS values (12, 1, 'Кофе')"});
    newDb.execute({"create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
                   "create table GOODS (ID integer not null primary key, KINDID integer, "
                   "NAME varchar(20), constraint FK_GOODS_KINDS foreign key (KINDID) "
                   "references KINDS (KINDID) on delete cascade)",
                   "create table AUDIT_LOG (N integer)",
                   "create trigger GOODS_BI for GOODS before insert as begin "
                   "insert into AUDIT_LOG values (new.ID); end"});
    addProject(1);
    // GOODS first: its rows refer to KINDS, which the dropped key lets pass.
    addTable(1, 1, "GOODS", "ID", "Y", "GEN_GOODS");
    addTable(2, 2, "KINDS", "KINDID");
    addTable(3, 3, "UNUSED", "", "N");
    addFilter(2, 1, "where KINDS.KINDID = 1");
    addFilter(2, 2, "where KINDS.KINDID = 2");
    addScript(1, "create table BEFORE_T (A integer);", "Y");
    addScript(2, "insert into BEFORE_T values (1);", "N");
    open();
  }
};

}  // namespace

// The state of a database that a run must leave alone: its rows and its schema.
std::vector<std::string> snapshot(const test::TempDatabase& db) {
  std::vector<std::string> all;
  for (const char* sql :
       {"select * from KINDS order by 1", "select * from GOODS order by 1",
        "select rdb$trigger_name, rdb$trigger_inactive from rdb$triggers "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$index_name, rdb$index_inactive from rdb$indices order by 1",
        "select rdb$constraint_name, rdb$constraint_type from rdb$relation_constraints order by 1",
        "select rdb$generator_name from rdb$generators order by 1",
        "select rdb$relation_name from rdb$relations order by 1"})
    for (const std::string& r : GenFixture::rows(db, sql))
      all.push_back(r);
  return all;
}

// A whole run, line for line: connections, scripts before the copy, the generator
// section, triggers off, foreign keys dropped, each catalogue row with its filters, the
// restore sections, the late scripts, the disconnections and the counters.
TEST_F(FullRun, WritesTheLogLineForLineAndRestoresTheRecipient) {
  std::vector<std::string> before = snapshot(oldDb);
  gen->sbCopyClick();

  std::vector<std::string> got;
  for (const std::string& l : lines())
    if (!text::startsWith(l, "Удаление ограничения: RDB$") &&
        !text::startsWith(l, "Удаление ограничения: INTEG_"))
      got.push_back(l);
  const std::string oldPath = "DatabaseName=" + oldDb.path();
  const std::string newPath = "DatabaseName=" + newDb.path();
  const std::string pad(15, ' ');
  std::vector<std::string> want = {
      oldPath,
      "Connect Ok",
      "",
      newPath,
      "Connect Ok",
      "",
      "Запуск скриптов",
      "",
      "Выполнение скрипта из файла:  C:\\scripts\\s1.sql",
      "",
      "Начало удаления комментариев ",
      "Конец удаления комментариев ",
      "Выполнение скрипта: create table BEFORE_T (A integer);",
      "",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      newPath,
      "Connect Ok",
      "---",
      "Создание генераторов",
      "Выполнение скрипта: CREATE GENERATOR GEN_GOODS",
      "",
      "Выполнение скрипта: SET GENERATOR GEN_GOODS TO 0",
      "",
      "Выполнение скрипта: CREATE PROCEDURE ProcGEN_GOODS",
      " RETURNS (NEWID INTEGER) ",
      "AS ",
      " BEGIN ",
      "    NEWID=GEN_ID(GEN_GOODS,1);",
      "    SUSPEND;",
      " END ",
      "",
      "",
      "---",
      "Получатель отсоединён.",
      "",
      "---",
      "Отключение триггера",
      "Получение названий триггера",
      "Начинаем отключать триггера",
      "Отключение триггера под названием: GOODS_BI" + pad + pad.substr(0, 8),
      "alter trigger GOODS_BI inactive;",
      "---",
      "---",
      "Удаление ограничения: FK_GOODS_KINDS" + pad + pad.substr(0, 2),
      "---",
      "SQL: select GOODS.* from GOODS GOODS  ",
      "",
      "Работа с таблицей GOODS завершена",
      "---",
      "SQL: select KINDS.* from KINDS KINDS  where KINDS.KINDID = 1 ",
      "",
      "Работа с таблицей KINDS завершена",
      "SQL: select KINDS.* from KINDS KINDS  where KINDS.KINDID = 2 ",
      "",
      "Работа с таблицей KINDS завершена",
      "---",
      "---",
      newPath,
      "Connect Ok",
      "---",
      "Создание ограничения: ALTER TABLE GOODS ADD CONSTRAINT FK_GOODS_KINDS FOREIGN KEY  "
      "(KINDID) REFERENCES KINDS (KINDID) ON DELETE CASCADE;",
      "---",
      newPath,
      "Connect Ok",
      "---",
      "Включение транзакций",
      "Начинаем включать транзакции",
      "Включение триггера под названием: GOODS_BI" + pad + pad.substr(0, 8),
      "alter trigger GOODS_BI active;",
      "---",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "---",
      "Обновление значений генераторов",
      "Выполнение скрипта: SET GENERATOR GEN_GOODS TO 57",
      "",
      "---",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "Запуск скриптов",
      "",
      "Выполнение скрипта из файла:  C:\\scripts\\s2.sql",
      "",
      "Начало удаления комментариев ",
      "Конец удаления комментариев ",
      "Выполнение скрипта: insert into BEFORE_T values (1);",
      "",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      "Источник отсоединён.",
      "Получатель отсоединён.",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      "Количество ошибок в скрипте: 0"};
  EXPECT_EQ(got, want);
  // The three counters close the log in bold.
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().back().style, framework::kBold);

  EXPECT_EQ(rows(newDb, "select * from GOODS order by ID"),
            (std::vector<std::string>{"10|1|Чай", "12|1|Кофе", "57|2|Батон"}));
  EXPECT_EQ(rows(newDb, "select * from KINDS order by 1"),
            (std::vector<std::string>{"1|Напитки", "2|Хлеб"}));
  EXPECT_EQ(rows(newDb, "select count(*) from AUDIT_LOG"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows(newDb,
                 "select rdb$trigger_inactive from rdb$triggers where "
                 "rdb$trigger_name = 'GOODS_BI'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rows(newDb, "select gen_id(GEN_GOODS, 0) from rdb$database"),
            std::vector<std::string>{"57"});
  EXPECT_EQ(rows(newDb, "select rdb$delete_rule from rdb$ref_constraints"),
            std::vector<std::string>{"CASCADE    "});
  EXPECT_EQ(rows(newDb, "select A from BEFORE_T"), std::vector<std::string>{"1"});
  // The old database is only read.
  EXPECT_EQ(snapshot(oldDb), before);
}

// An empty catalogue: every other phase runs; no "SQL: " line.
TEST_F(FullRun, AnEmptyCatalogueRunsTheOtherPhases) {
  meta.execute({"delete from TABLESFILTERS", "delete from TABLES"});
  gen->projectChanged();
  gen->sbCopyClick();
  for (const std::string& l : lines())
    EXPECT_FALSE(text::startsWith(l, "SQL: ")) << l;
  EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");
}

// A source that cannot be connected: "Connect False" in bold italic, every used table
// reported as not opened in the source, and the run ends with its counters.
TEST_F(FullRun, AMissingSourceDatabaseIsLoggedAndTheRunGoesOn) {
  meta.execute({"update PROJECT set OLDALIASNAME = '" + oldDb.path() + ".missing'"});
  gen->projects().refresh();
  gen->sbCopyClick();
  std::vector<std::string> errors = errorLines();
  ASSERT_GE(errors.size(), 4u);
  EXPECT_EQ(errors[0], "Connect False");
  EXPECT_EQ(errors[1], "Не открылась таблица GOODS в источнике.");
  EXPECT_EQ(errors[2], "Не открылась таблица KINDS в источнике.");
  EXPECT_EQ(errors[3], "Не открылась таблица KINDS в источнике.");
  EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), std::vector<std::string>{"0"});
  // Triggers and keys are back although nothing was copied.
  EXPECT_EQ(rows(newDb, "select count(*) from rdb$ref_constraints"), std::vector<std::string>{"1"});
}

// With "Синхронизировать скрипт" on, the run first reloads the stored scripts from their
// files (Windows-1251 on disk).
TEST_F(FullRun, SynchronisesTheScriptsFirstWhenAsked) {
  ASSERT_TRUE(
      fs.writeFile("C:\\scripts\\s1.sql",
                   text::toCp1251("create table FROM_FILE (A varchar(9) default 'файл');\r\n")) ||
      (fs.createDirectories("C:\\scripts") &&
       fs.writeFile("C:\\scripts\\s1.sql",
                    text::toCp1251("create table FROM_FILE (A varchar(9) default 'файл');\r\n"))));
  gen->options().cnSinhronizeScript = true;
  gen->sbCopyClick();
  // s2.sql does not exist: its record keeps its text.
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"error: Не найден файл :\rC:\\scripts\\s2.sql"});
  EXPECT_EQ(rows(newDb,
                 "select count(*) from rdb$relations where rdb$relation_name = "
                 "'FROM_FILE'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows(meta, "select SCRIPTDATA from SCRIPTFILES where SCRIPTFILEID = 1"),
            std::vector<std::string>{"create table FROM_FILE (A varchar(9) default 'файл');\r\n"});
}
