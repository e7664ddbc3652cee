#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class Schema : public GenFixture {
 protected:
  void openOn(const std::string& logTable = "") {
    addProject(1, logTable);
    open();
    gen->connectRecipient();
    log.clear();
  }
  // The "Выполнение скрипта: " lines, without their prefix.
  std::vector<std::string> executed() const {
    std::vector<std::string> out;
    for (const std::string& l : lines())
      if (text::startsWith(l, "Выполнение скрипта: "))
        out.push_back(l.substr(std::string("Выполнение скрипта: ").size()));
    return out;
  }
};

}  // namespace

// Generators with their start values and key procedures, key-filling and change-log
// triggers: the statements as generated, and what they do once in place.
TEST_F(Schema, CreatesGeneratorsProceduresAndTriggers) {
  newDb.execute({"create table GOODS (ID integer not null primary key, NAME varchar(10))",
                 "create table NOKEY (ID integer)",
                 "create table CHANGES (TABLENAME varchar(31), FIELDIDNAME varchar(31), "
                 "IDVALUE integer, DATEIZM timestamp, TYPEOPER char(1))"});
  addTable(1, 1, "GOODS", "ID", "Y", "G", "Y", "Y");
  addTable(2, 2, "NOKEY", "", "N", "G2");
  openOn("CHANGES");
  gen->createCatalogueGenerators();
  EXPECT_EQ(executed(), (std::vector<std::string>{
                            "CREATE GENERATOR G", "SET GENERATOR G TO 0", "CREATE PROCEDURE ProcG",
                            "CREATE TRIGGER  TBI_KEY_GOODS", "CREATE TRIGGER TBI_UPD_GOODS",
                            "CREATE TRIGGER TBU_UPD_GOODS", "CREATE TRIGGER TBD_UPD_GOODS",
                            "CREATE GENERATOR G2", "CREATE PROCEDURE ProcG2"}));
  std::vector<std::string> l = lines();
  auto at = std::find(l.begin(), l.end(), "Выполнение скрипта: CREATE TRIGGER TBU_UPD_GOODS");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 6),
            (std::vector<std::string>{" FOR GOODS AFTER UPDATE POSITION 0 AS ", "BEGIN ",
                                      " INSERT INTO CHANGES (TABLENAME, FIELDIDNAME, IDVALUE, "
                                      "DATEIZM, TYPEOPER) ",
                                      " VALUES ('GOODS','ID',NEW.ID,\"NOW\", \"U\"); ", "END "}));
  EXPECT_EQ(gen->counters().ScriptErrorCount, 0);
  EXPECT_TRUE(gen->catalogue().eof());

  newDb.execute({"insert into GOODS (ID, NAME) values (100, 'a')", "delete from GOODS"});
  EXPECT_EQ(rows(newDb,
                 "select TABLENAME, FIELDIDNAME, IDVALUE, TYPEOPER from CHANGES "
                 "order by TYPEOPER desc"),
            (std::vector<std::string>{"GOODS|ID|1|I", "GOODS|ID|1|D"}));
  EXPECT_EQ(rows(newDb, "select NEWID from ProcG"), std::vector<std::string>{"2"});

  // Running it again: every statement but the SET GENERATOR fails, is counted and the walk
  // goes on.
  log.clear();
  gen->createCatalogueGenerators();
  EXPECT_EQ(gen->counters().ScriptErrorCount, 8);
  EXPECT_EQ(lines().back(), "---");

  // The key trigger overwrites the key the row brings.
  newDb.execute({"insert into GOODS (ID) values (57)"});
  log.clear();
  gen->updateCatalogueGenerators();
  EXPECT_EQ(executed(), std::vector<std::string>{"SET GENERATOR G TO 1"});
}

// Rows that ask for triggers without the names they need are counted as errors; with the
// options off nothing is generated and nothing counted.
TEST_F(Schema, TriggersWithoutTheirNamesAreCountedErrors) {
  addTable(7, 1, "GOODS", "", "Y", "", "Y", "Y");
  openOn();
  gen->createCatalogueGenerators();
  EXPECT_EQ(errorLines(),
            (std::vector<std::string>{
                "Ошибка №1", "", "Не задана таблица или триггер или генератор!(ID7 Таблица: GOODS)",
                "Триггер для заполнения первичного ключа не сгенерирован!", "", "", "Ошибка №2", "",
                "Не задана таблица логирования или первичный индекс!(ID7 Таблица: GOODS)",
                "Триггера для заполнения ведения лога не созданы!", ""}));
  EXPECT_EQ(gen->counters().ErrorCount, 2);

  gen->options().generateChangeLog = false;
  gen->options().generateKeyTriggers = false;
  log.clear();
  gen->createCatalogueGenerators();
  EXPECT_EQ(lines(), (std::vector<std::string>{"---", "Создание генераторов", "---"}));
  EXPECT_EQ(gen->counters().ErrorCount, 2);
}

// Deleting generators drops them by their upper-case names.
TEST_F(Schema, DeletesGeneratorsByName) {
  newDb.execute({"create generator GEN_GOODS"});
  addTable(1, 1, "GOODS", "ID", "Y", "gen_goods");
  openOn();
  gen->dropCatalogueGenerators();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"---", "Удаление генераторов",
                                      "Выполнение скрипта: DROP GENERATOR GEN_GOODS", "", "---"}));
  EXPECT_EQ(rows(newDb,
                 "select count(*) from rdb$generators where rdb$generator_name = "
                 "'GEN_GOODS'"),
            std::vector<std::string>{"0"});
}

// Switching triggers and indexes: a switch the server refuses (an index that carries a
// key) is logged and counted, and the others are still switched.
TEST_F(Schema, SwitchingGoesOnPastARefusal) {
  newDb.execute({"create table T (ID integer not null primary key, N integer)",
                 "create index IX_T_N on T (N)"});
  openOn();
  gen->switchTriggersOff();
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"---", "Отключение триггера", "Получение названий триггера",
                                      "Начинаем отключать триггера", "---"}));
  gen->switchIndexesOn();  // "Блокировать все индексы" is off by default
  EXPECT_EQ(lines().size(), 5u);
  gen->options().disableIndexes = true;
  log.clear();
  gen->switchIndexesOff();
  EXPECT_EQ(gen->counters().ScriptErrorCount, 0);
  EXPECT_EQ(rows(newDb,
                 "select rdb$index_inactive from rdb$indices where rdb$index_name = "
                 "'IX_T_N'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(lines()[3], "Начинаем отключать индексы");
  EXPECT_EQ(lines()[4], "Отключение индекса под названием: IX_T_N" + std::string(25, ' '));
  EXPECT_EQ(lines()[5], "alter index IX_T_N inactive;");
  gen->switchIndex("NO_SUCH_INDEX", true);
  EXPECT_EQ(gen->counters().ScriptErrorCount, 1);
  EXPECT_EQ(errorLines().front(), "Ошибка выполнения скрипта №1");
}

// Foreign keys are dropped (only they, though every constraint gets its line) and
// re-created as they were: columns in segment order, referenced columns, rules, index.
TEST_F(Schema, ForeignKeysComeBackAsTheyWere) {
  newDb.execute(
      {"create table P (A integer not null, B integer not null, C integer not null, "
       "constraint PK_P primary key (A, B), constraint UQ_P unique (C))",
       "create table K (ID integer not null primary key, X integer, Y integer, Z integer, "
       "constraint FK_K_P foreign key (Y, X) references P (A, B) on update cascade "
       "on delete set null using desc index IX_K_P, "
       "constraint FK_K_C foreign key (Z) references P (C))"});
  const char* keys =
      "select c.rdb$constraint_name, r.rdb$update_rule, r.rdb$delete_rule, c.rdb$index_name, "
      "i.rdb$index_type, (select list(trim(s.rdb$field_name)) from rdb$index_segments s "
      "where s.rdb$index_name = c.rdb$index_name) from rdb$relation_constraints c "
      "join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name "
      "join rdb$indices i on i.rdb$index_name = c.rdb$index_name order by 1";
  std::vector<std::string> before = rows(newDb, keys);
  ASSERT_EQ(before.size(), 2u);
  openOn();
  gen->dropForeignKeys();
  EXPECT_EQ(rows(newDb, "select count(*) from rdb$ref_constraints"), std::vector<std::string>{"0"});
  int lines_ = 0;
  for (const std::string& l : lines())
    lines_ += text::startsWith(l, "Удаление ограничения: ");
  EXPECT_EQ(lines_, std::stoi(rows(newDb, "select count(*) from rdb$relation_constraints")[0]) + 2);
  ASSERT_TRUE(gen->foreignKeyList().has_value());
  std::vector<std::string> list = *gen->foreignKeyList();
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list,
            (std::vector<std::string>{
                "ALTER TABLE K ADD CONSTRAINT FK_K_C FOREIGN KEY  (Z) REFERENCES P (C);",
                "ALTER TABLE K ADD CONSTRAINT FK_K_P FOREIGN KEY  (Y,X) REFERENCES P (A,B) ON "
                "UPDATE CASCADE ON DELETE SET NULL USING DESC INDEX IX_K_P;"}));
  log.clear();
  gen->restoreForeignKeys();
  EXPECT_EQ(rows(newDb, keys), before);
  EXPECT_FALSE(gen->foreignKeyList().has_value());
  EXPECT_EQ(gen->counters().ErrorCount + gen->counters().ScriptErrorCount, 0);
  log.clear();
  gen->restoreForeignKeys();
  EXPECT_EQ(lines(), (std::vector<std::string>{"---", "---"}));
}

// A key the copied rows violate cannot come back: counted, the operation ends there and
// the list is kept.
TEST_F(Schema, AKeyThatCannotBeRecreatedEndsTheRestore) {
  newDb.execute({"create table P (A integer not null primary key)",
                 "create table K (ID integer, A integer, constraint FK_K foreign key (A) "
                 "references P (A))"});
  openOn();
  gen->dropForeignKeys();
  newDb.execute({"insert into K values (1, 99)"});
  log.clear();
  gen->restoreForeignKeys();
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  EXPECT_EQ(errorLines().front(), "Ошибка №1");
  EXPECT_NE(lines().back(), "---");
  ASSERT_TRUE(gen->foreignKeyList().has_value());
  EXPECT_EQ(gen->foreignKeyList()->size(), 1u);
}

// A recipient that cannot be opened: the lists cannot be read; each step logs and counts
// that and writes its closing line, so a run reaches its restore phase.
TEST_F(Schema, UnreadableListsAreCountedAndTheStepsGoOn) {
  addProject(1);
  meta.execute({"update PROJECT set ALIASNAME = '" + newDb.path() + ".missing'"});
  open();
  gen->connectRecipient();
  ASSERT_EQ(errorLines().size(), 2u);
  EXPECT_EQ(errorLines().front(), "Connect False");
  log.clear();
  gen->switchTriggersOff();
  gen->dropForeignKeys();
  EXPECT_EQ(gen->counters().ScriptErrorCount, 2);
  EXPECT_EQ(lines().back(), "---");
  EXPECT_EQ(gen->maxKeyValue(), 0);
}
