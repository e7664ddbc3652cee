#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class TableCopy : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table GOODS (ID integer not null primary key, NAME varchar(30), "
         "PRICE numeric(15,2), MADE date, NOTE blob sub_type 1, OLDCOL integer)",
         "insert into GOODS values (1, 'Чай', 12.5, '17.03.2005', 'Длинный текст', 7)",
         "insert into GOODS values (2, null, null, null, null, null)",
         "insert into GOODS values (3, 'Кофе', 3, '01.01.2001', null, 8)"});
    newDb.execute(
        {"create table GOODS (ID integer not null primary key, NAME varchar(30), "
         "PRICE numeric(15,2), MADE date, NOTE blob sub_type 1, "
         "KIND varchar(5) default 'нов')"});
    addProject(1);
    addTable(1, 1, "GOODS", "ID");
    open();
  }
  void connect() {
    gen->connectSource();
    gen->connectRecipient();
    log.clear();
  }
};

}  // namespace

// Fields are matched by name; nulls are skipped without a warning; a source field the
// recipient lacks warns once per record that holds a value, the warnings numbered on; the
// recipient's own column keeps its default; Cyrillic text, a blob and a date pass unchanged.
TEST_F(TableCopy, CopiesByNameWarnsForMissingFieldsAndKeepsDefaults) {
  connect();
  gen->counters().WarningCount = 4;
  gen->Convert("GOODS", "   ");
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "SQL: select GOODS.* from GOODS GOODS  ",
                         "",
                         "Предупреждение №5Поле не найдено OLDCOL в получателе.",
                         "Предупреждение №6Поле не найдено OLDCOL в получателе.",
                         "Работа с таблицей GOODS завершена",
                     }));
  EXPECT_EQ(gen->counters().WarningCount, 6);
  EXPECT_EQ(gen->counters().ErrorCount, 0);
  EXPECT_EQ(rows(newDb, "select * from GOODS order by ID"),
            (std::vector<std::string>{"1|Чай|12.5|17.03.2005|Длинный текст|нов",
                                      "2|<null>|<null>|<null>|<null>|нов",
                                      "3|Кофе|3|01.01.2001|<null>|нов"}));
  EXPECT_EQ(log.label(), "Копирование таблицы GOODS запись 3");
}

// A filter follows the table's alias; a used table with two filters is copied twice, and
// the progress label counts each copy from 1.
TEST_F(TableCopy, AFilterFollowsTheAlias) {
  connect();
  gen->Convert("GOODS", " where GOODS.ID > 2 ");
  EXPECT_EQ(lines().front(), "SQL: select GOODS.* from GOODS GOODS  where GOODS.ID > 2 ");
  EXPECT_EQ(log.label(), "Копирование таблицы GOODS запись 1");
  EXPECT_EQ(rows(newDb, "select ID from GOODS"), std::vector<std::string>{"3"});
}

// A rejected record: the server's message as a plain line, then four error lines with the
// record's transferred fields; the copy goes on with the next record.
TEST_F(TableCopy, ARejectedRecordIsReportedAndTheCopyGoesOn) {
  newDb.execute({"insert into GOODS (ID, NAME) values (1, 'было')"});
  connect();
  gen->counters().ErrorCount = 2;
  gen->Convert("GOODS", "");
  std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[2], "Предупреждение №1Поле не найдено OLDCOL в получателе.");
  EXPECT_TRUE(text::startsWith(l[3], "DatabaseError: violation of PRIMARY or UNIQUE KEY"));
  EXPECT_EQ(errorLines(),
            (std::vector<std::string>{"Ошибка №3", "", "Запись не вставилась в таблице GOODS",
                                      "Текст: ID=1|NAME=Чай|PRICE=12.5|MADE=17.03.2005|"
                                      "NOTE=Длинный текст|"}));
  EXPECT_EQ(l.back(), "Работа с таблицей GOODS завершена");
  EXPECT_EQ(gen->counters().ErrorCount, 3);
  EXPECT_EQ(rows(newDb, "select ID, NAME from GOODS order by ID"),
            (std::vector<std::string>{"1|было", "2|<null>", "3|Кофе"}));
}

// A value the recipient column cannot take counts as a warning when it is assigned; the
// record is stored without it.
TEST_F(TableCopy, AValueThatCannotBeConvertedIsAWarning) {
  oldDb.execute({"create table CODES (ID integer not null, CODE varchar(10), N integer)",
                 "insert into CODES values (1, '12', 70000)",
                 "insert into CODES values (2, 'abc', 5)"});
  newDb.execute({"create table CODES (ID integer not null, CODE integer, N smallint)"});
  connect();
  gen->Convert("CODES", "");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"SQL: select CODES.* from CODES CODES  ", "",
                                      "Предупреждение №1Поле не найдено N в получателе.",
                                      "Предупреждение №2Поле не найдено CODE в получателе.",
                                      "Работа с таблицей CODES завершена"}));
  EXPECT_EQ(rows(newDb, "select * from CODES order by ID"),
            (std::vector<std::string>{"1|12|<null>", "2|<null>|5"}));
}

// A table missing on either side, or a filter that is not SQL, is logged and skipped.
TEST_F(TableCopy, TablesThatCannotBeOpenedAreSkipped) {
  oldDb.execute({"create table ONLYOLD (ID integer)", "insert into ONLYOLD values (1)"});
  connect();
  gen->Convert("NOSUCH", "");
  gen->Convert("ONLYOLD", "");
  gen->Convert("GOODS", "where this is not sql");
  EXPECT_EQ(errorLines(), (std::vector<std::string>{"Не открылась таблица NOSUCH в источнике.",
                                                    "Не открылась таблица ONLYOLD в получателе",
                                                    "Не открылась таблица GOODS в источнике."}));
  EXPECT_EQ(gen->counters().ErrorCount + gen->counters().WarningCount, 0);
}

// An empty source writes only its SQL line and its closing line.
TEST_F(TableCopy, AnEmptySourceWritesItsTwoLines) {
  oldDb.execute({"delete from GOODS"});
  connect();
  gen->Convert("GOODS", "");
  EXPECT_EQ(lines(), (std::vector<std::string>{"SQL: select GOODS.* from GOODS GOODS  ", "",
                                               "Работа с таблицей GOODS завершена"}));
}

// Rows go in blocks: one rejected row among fifty is reported alone, with its warnings
// and the warnings of the rows around it in row order, and the 49 others are stored.
TEST_F(TableCopy, OneRejectedRowAmongFiftyIsReportedAlone) {
  oldDb.execute(
      {"create table BATCH (ID integer not null primary key, NAME varchar(20), "
       "OLDCOL integer, KIND varchar(5))",
       "execute block as declare i integer = 1; begin while (i <= 50) do begin "
       "insert into BATCH values (:i, 'Имя ' || :i, "
       "case when :i between 24 and 26 then :i end, 'x'); i = i + 1; end end"});
  newDb.execute(
      {"create table BATCH (ID integer not null primary key, NAME varchar(20), "
       "KIND varchar(5) default 'нов')",
       "insert into BATCH (ID, NAME) values (25, 'было')"});
  connect();
  gen->Convert("BATCH", "");
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 12u) << text::join(l, "\n");
  EXPECT_TRUE(text::startsWith(l[4], "DatabaseError: violation of PRIMARY or UNIQUE KEY")) << l[4];
  l.erase(l.begin() + 4);
  EXPECT_EQ(l, (std::vector<std::string>{"SQL: select BATCH.* from BATCH BATCH  ", "",
                                         "Предупреждение №1Поле не найдено OLDCOL в получателе.",
                                         "Предупреждение №2Поле не найдено OLDCOL в получателе.",
                                         "Problematic key value is (\"ID\" = 25).", "Ошибка №1", "",
                                         "Запись не вставилась в таблице BATCH",
                                         "Текст: ID=25|NAME=Имя 25|KIND=x|",
                                         "Предупреждение №3Поле не найдено OLDCOL в получателе.",
                                         "Работа с таблицей BATCH завершена"}));
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  EXPECT_EQ(gen->counters().WarningCount, 3);
  EXPECT_EQ(rows(newDb, "select count(*), sum(ID) from BATCH where KIND = 'x'"),
            std::vector<std::string>{"49|1250"});
}

// A row stores what its own INSERT would store, whichever rows share its block: a null
// stays null in a column that takes one, default or not; only a NOT NULL column with a
// default gets the default for a null, and a NOT NULL column without one refuses the row.
TEST_F(TableCopy, NullsStayNullWhereTheColumnTakesThem) {
  oldDb.execute(
      {"create table MIXED (ID integer not null primary key, NAME varchar(20), "
       "KIND varchar(5), TAG varchar(5), CODE integer)",
       "execute block as declare i integer = 1; begin while (i <= 120) do begin "
       "insert into MIXED values (:i, case when mod(:i, 2) = 0 then 'Имя' end, "
       "case when mod(:i, 3) > 0 then 'x' end, case when mod(:i, 5) > 0 then 'y' end, "
       "case when :i <> 7 then :i end); i = i + 1; end end"});
  newDb.execute(
      {"create table MIXED (ID integer not null primary key, NAME varchar(20), "
       "KIND varchar(5) default 'нов', TAG varchar(5) default 'т' not null, "
       "CODE integer not null)"});
  connect();
  gen->Convert("MIXED", "");
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  EXPECT_EQ(gen->counters().WarningCount, 0);
  EXPECT_EQ(rows(newDb,
                 "select coalesce(NAME, '-'), coalesce(KIND, '-'), TAG, count(*) from MIXED "
                 "group by 1, 2, 3 order by 1, 2, 3"),
            (std::vector<std::string>{"-|-|y|16", "-|-|т|4", "-|x|y|31", "-|x|т|8", "Имя|-|y|16",
                                      "Имя|-|т|4", "Имя|x|y|32", "Имя|x|т|8"}));
  std::vector<std::string> e = errorLines();
  EXPECT_NE(std::find(e.begin(), e.end(), "Текст: ID=7|KIND=x|TAG=y|"), e.end())
      << text::join(e, "\n");
}
