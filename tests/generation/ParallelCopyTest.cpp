#include <gtest/gtest.h>

#include <algorithm>

#include "GenFixture.h"
#include "base/Error.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

// The same catalogue copied into two new databases of the same schema: project 1 into
// newDb, project 2 into newDb2.
class ParallelCopy : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table GOODS (ID integer not null primary key, NAME varchar(20), OLDCOL integer)",
         "create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
         "create table ORDERS (ID integer not null primary key, GOODS_ID integer, QTY integer)",
         "create table NOTES (ID integer not null primary key, BODY blob sub_type 1)",
         "create table MISSING (ID integer)", "insert into MISSING values (1)",
         "execute block as declare i integer = 1; begin while (i <= 2000) do begin "
         "if (i <= 300) then insert into GOODS values (:i, 'Товар ' || :i, "
         "case when mod(:i, 50) = 0 then :i end); "
         "if (i <= 40) then insert into KINDS values (:i, 'Вид ' || :i); "
         "if (i <= 100) then insert into NOTES values (:i, 'Заметка ' || :i); "
         "insert into ORDERS values (:i, mod(:i, 300) + 1, case when mod(:i, 400) = 0 then "
         "70000 when mod(:i, 250) = 0 then 0 else mod(:i, 9) + 1 end); i = i + 1; end end"});
    const std::vector<std::string> schema = {
        "create table GOODS (ID integer not null primary key, NAME varchar(20))",
        "create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
        "create table ORDERS (ID integer not null primary key, GOODS_ID integer references "
        "GOODS (ID), QTY smallint check (QTY > 0))",
        "create table NOTES (ID integer not null primary key, BODY blob sub_type 1)",
        "create trigger NOTES_BI for NOTES before insert as begin new.BODY = 'триггер'; end"};
    newDb.execute(schema);
    newDb2.execute(schema);
    addProject(1);
    meta.execute(
        {"insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) "
         "values (2, 'Второй', '" +
         oldDb.path() + "', '" + newDb2.path() + "')"});
    for (int project : {1, 2}) {
      int id = project * 10;
      addTable(id + 1, 1, "ORDERS", "ID", "Y", "", "N", "N", project);
      addTable(id + 2, 2, "GOODS", "ID", "Y", "", "N", "N", project);
      addTable(id + 3, 3, "KINDS", "KINDID", "Y", "", "N", "N", project);
      // The second filter takes ten kinds the first one copied already.
      addFilter(id + 3, 1, "where KINDS.KINDID <= 20");
      addFilter(id + 3, 2, "where KINDS.KINDID > 10");
      addTable(id + 4, 4, "UNUSED", "", "N", "", "N", "N", project);
      addTable(id + 5, 5, "MISSING", "", "Y", "", "N", "N", project);
      addTable(id + 6, 6, "NOTES", "ID", "Y", "", "N", "N", project);
    }
    open();
  }

  // The log of a run of the project with so many copies at once, the new database's path
  // written as newDb's.
  std::vector<framework::TextLog::Line> runWith(int project, int jobs,
                                                const test::TempDatabase& into) {
    EXPECT_TRUE(gen->selectProject(project));
    gen->copyJobs = jobs;
    // The bold of the counters stays in the log's style; each run starts plain.
    log.setStyle(framework::kPlain);
    gen->run();
    std::vector<framework::TextLog::Line> got = log.lines();
    for (framework::TextLog::Line& l : got)
      for (size_t at; (at = l.text.find(into.path())) != std::string::npos;)
        l.text.replace(at, into.path().size(), "NEW");
    return got;
  }

  test::TempDatabase newDb2{{}, 1, "WIN1251", "new2.fdb"};
};

}  // namespace

// Tables copied four at a time give the log of the tables copied one at a time, line for
// line and style for style: warnings and rejected rows numbered in catalogue order, a table
// copied twice (its second copy rejecting what the first stored), a table that does not
// open; and the same rows.
TEST_F(ParallelCopy, TheLogOfFourJobsIsTheLogOfOne) {
  std::vector<framework::TextLog::Line> one = runWith(1, 1, newDb);
  std::vector<framework::TextLog::Line> four = runWith(2, 4, newDb2);
  ASSERT_EQ(four.size(), one.size());
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(four[i].text, one[i].text) << "line " << i;
    EXPECT_EQ(four[i].style, one[i].style) << "line " << i << ": " << one[i].text;
  }
  // What the fixture is made of shows in the log.
  auto count = [&](const std::string& head) {
    size_t n = 0;
    for (const auto& l : one)
      n += text::startsWith(l.text, head) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count("Запись не вставилась в таблице ORDERS"), 7u);
  EXPECT_EQ(count("Запись не вставилась в таблице KINDS"), 10u);
  EXPECT_EQ(count("Предупреждение №"), 11u);
  EXPECT_EQ(count("Не открылась таблица MISSING в получателе"), 1u);
  EXPECT_EQ(gen->counters().ErrorCount, 17);
  for (const char* sql : {"select count(*), sum(QTY) from ORDERS", "select * from GOODS order by 1",
                          "select * from KINDS order by 1", "select * from NOTES order by 1"})
    EXPECT_EQ(rows(newDb2, sql), rows(newDb, sql)) << sql;
}

namespace {

class ParallelStop : public GenFixture {
 protected:
  static constexpr int kRows = 20000;
  void SetUp() override {
    std::vector<std::string> schema;
    for (const char* t : {"A", "B", "C"})
      schema.push_back(std::string("create table ") + t +
                       " (ID integer not null primary key, NOTE varchar(60))");
    newDb.execute(schema);
    schema.push_back(
        "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kRows) +
        ") do begin insert into A values (:i, 'а ' || :i); insert into B values (:i, 'б'); "
        "insert into C values (:i, 'в'); i = i + 1; end end");
    oldDb.execute(schema);
    addProject(1);
    addTable(1, 1, "A", "ID");
    addTable(2, 2, "B", "ID");
    addTable(3, 3, "C", "ID");
    open();
  }
};

}  // namespace

// A stop request while three tables are copied at once keeps what the copy one at a time
// would have kept: the first table's records stored so far, its stop line, and nothing of
// the tables after it, whose copies are rolled back.
TEST_F(ParallelStop, KeepsWhatACopyOneAtATimeWouldHaveKept) {
  events.condition = [&] { return !log.label().empty(); };
  EXPECT_THROW(gen->run(), Abort);
  int a = std::stoi(newDb.scalar("select count(*) from A"));
  EXPECT_GT(a, 0);
  EXPECT_LT(a, kRows);
  EXPECT_EQ(newDb.scalar("select count(*) from B"), "0");
  EXPECT_EQ(newDb.scalar("select count(*) from C"), "0");
  std::vector<std::string> all = lines();
  EXPECT_NE(std::find(all.begin(), all.end(),
                      "Копирование таблицы A остановлено после записи " + std::to_string(a)),
            all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "SQL: select B.* from B B  "), all.end());
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[all.size() - 5], "Генерация остановлена пользователем.");
}
