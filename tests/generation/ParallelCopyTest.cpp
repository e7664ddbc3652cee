#include <gtest/gtest.h>

#include <algorithm>

#include "GenFixture.h"
#include "base/Error.h"
#include "base/Text.h"
#include "generation/ReaderProcess.h"

using namespace klonar;
using klonar::generation::GenDB;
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
    // GOODS holds a row already: its key stays, and the copy's row 5 collides with it.
    const std::vector<std::string> schema = {
        "create table GOODS (ID integer not null primary key, NAME varchar(20))",
        "insert into GOODS values (5, 'был')",
        "create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
        "create table ORDERS (ID integer not null primary key, GOODS_ID integer references "
        "GOODS (ID), QTY smallint check (QTY > 0))",
        "create table NOTES (ID integer not null primary key, BODY blob sub_type 1)",
        "create trigger NOTES_BI for NOTES before insert as begin new.BODY = 'триггер'; end"};
    newDb.execute(schema);
    addProject(1);
    for (int project = 2; project <= 4; ++project) {
      others.push_back(std::make_unique<test::TempDatabase>(
          std::vector<std::string>{}, 1, "WIN1251", "new" + std::to_string(project) + ".fdb"));
      others.back()->execute(schema);
      meta.execute(
          {"insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) "
           "values (" +
           std::to_string(project) + ", 'Другой', '" + oldDb.path() + "', '" +
           others.back()->path() + "')"});
    }
    for (int project = 1; project <= 4; ++project) {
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
                                                const test::TempDatabase& into, bool reader) {
    EXPECT_TRUE(gen->selectProject(project));
    gen->copyJobs = jobs;
    // ORDERS and GOODS are big: copied alone, the key of ORDERS built after the load.
    gen->smallCopyRows = 200;
    gen->readerProgram = reader ? generation::ReaderProcess::program() : std::string();
    // The bold of the counters stays in the log's style; each run starts plain.
    log.setStyle(framework::kPlain);
    gen->run();
    std::vector<framework::TextLog::Line> got = log.lines();
    for (framework::TextLog::Line& l : got)
      for (size_t at; (at = l.text.find(into.path())) != std::string::npos;)
        l.text.replace(at, into.path().size(), "NEW");
    return got;
  }

  std::vector<std::unique_ptr<test::TempDatabase>> others;  // projects 2 to 4
};

}  // namespace

// Tables copied four at a time, or as many as the sizes make worth it, read by the reader
// process, give the log of the tables copied one at a time and read in this process, line
// for line and style for style: warnings and rejected rows numbered in catalogue order, a
// table copied twice (its second copy rejecting what the first stored), a recipient table
// that held a row already, a table that does not open; and the same rows.
TEST_F(ParallelCopy, TheLogOfFourJobsIsTheLogOfOne) {
  ASSERT_FALSE(generation::ReaderProcess::program().empty());
  std::vector<framework::TextLog::Line> one = runWith(1, 1, newDb, false);
  struct Case {
    const char* name;
    int jobs;
    bool reader;
  };
  const Case cases[] = {{"one at a time, read by the reader", 1, true},
                        {"four at a time, read by the reader", 4, true},
                        {"as many as the sizes make worth it", GenDB::kAutoJobs, true}};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const test::TempDatabase& into = *others[static_cast<size_t>(i)];
    std::vector<framework::TextLog::Line> got = runWith(i + 2, c.jobs, into, c.reader);
    ASSERT_EQ(got.size(), one.size());
    for (size_t l = 0; l < one.size(); ++l) {
      EXPECT_EQ(got[l].text, one[l].text) << "line " << l;
      EXPECT_EQ(got[l].style, one[l].style) << "line " << l << ": " << one[l].text;
    }
    for (const char* sql :
         {"select count(*), sum(QTY) from ORDERS", "select * from GOODS order by 1",
          "select * from KINDS order by 1", "select * from NOTES order by 1"})
      EXPECT_EQ(rows(into, sql), rows(newDb, sql)) << sql;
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
  EXPECT_EQ(count("Запись не вставилась в таблице GOODS"), 1u);
  EXPECT_EQ(count("Предупреждение №"), 11u);
  EXPECT_EQ(count("Не открылась таблица MISSING в получателе"), 1u);
  EXPECT_EQ(count("Удаление ключа "), 1u);  // of ORDERS
  EXPECT_EQ(gen->counters().ErrorCount, 18);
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
