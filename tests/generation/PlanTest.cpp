#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "GenFixture.h"
#include "base/Text.h"
#include "generation/GenerationPlan.h"
#include "generation/PlanReport.h"
#include "generation/Planner.h"

using namespace klonar;
using generation::GenerationPlan;
using klonar::test::GenFixture;
using Column = GenerationPlan::Column;
using Copy = GenerationPlan::Copy;

namespace {

// Everything a plan must leave as it was: the rows of every table, the schema objects with
// their active flags, and the generators with their values.
std::vector<std::string> contents(const test::TempDatabase& db) {
  std::vector<std::string> all;
  for (const std::string& table :
       GenFixture::rows(db,
                        "select trim(rdb$relation_name) from rdb$relations where "
                        "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1")) {
    all.push_back("table " + table);
    for (const std::string& r : GenFixture::rows(db, "select * from " + table + " order by 1"))
      all.push_back(r);
  }
  for (const char* sql :
       {"select rdb$relation_name, rdb$field_name, rdb$field_source, rdb$null_flag "
        "from rdb$relation_fields order by 1, 2",
        "select rdb$trigger_name, rdb$trigger_inactive from rdb$triggers order by 1",
        "select rdb$index_name, rdb$index_inactive from rdb$indices order by 1",
        "select rdb$constraint_name, rdb$constraint_type from rdb$relation_constraints order by 1",
        "select rdb$procedure_name from rdb$procedures order by 1",
        "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0 "
        "order by 1"})
    for (const std::string& r : GenFixture::rows(db, sql))
      all.push_back(r);
  for (const std::string& g :
       GenFixture::rows(db,
                        "select trim(rdb$generator_name) from rdb$generators where "
                        "coalesce(rdb$system_flag, 0) = 0"))
    all.push_back(g + "=" + db.scalar("select gen_id(" + g + ", 0) from rdb$database"));
  return all;
}

// What the run's log says of one copy: its warnings and refused rows by column.
struct RunSection {
  std::string table;
  bool opened = true;
  std::map<std::string, long long> warnings;  // "Поле не найдено C" per column
  std::set<std::string> refusedColumns;       // columns the server's rejections name
  long long errors = 0;
};

// The copies of a run's log, one per "SQL: " line, in order.
std::vector<RunSection> sections(const std::vector<std::string>& lines) {
  static const std::regex sql("^SQL: select (\\w+)\\.\\* from .*");
  static const std::regex warning("^Предупреждение №\\d+Поле не найдено (\\w+) в получателе\\.$");
  static const std::regex rejected("column \"\\w+\"\\.\"(\\w+)\"");
  std::vector<RunSection> out;
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_match(l, m, sql)) {
      out.push_back({m[1]});
      continue;
    }
    if (out.empty()) continue;
    RunSection& s = out.back();
    if (std::regex_match(l, m, warning)) ++s.warnings[m[1]];
    if (std::regex_search(l, m, rejected)) s.refusedColumns.insert(m[1]);
    if (text::startsWith(l, "Запись не вставилась в таблице ")) ++s.errors;
    if (text::startsWith(l, "Не открылась таблица ")) s.opened = false;
  }
  return out;
}

class Plan : public GenFixture {
 protected:
  GenerationPlan build() { return generation::Planner(*gen).build(); }
  static const Column* column(const Copy& c, const std::string& name) {
    for (const Column& col : c.columns)
      if (col.name == name) return &col;
    return nullptr;
  }
};

// A catalogue with one case of each kind: columns the recipient lacks or computes,
// narrowed types, a NOT NULL column nothing fills, one a null leaves unfilled, a table
// missing on either side, a filter that is not SQL, a view the recipient cannot take
// rows into, key and log triggers lacking names, a foreign key, scripts.
class PlanAgainstRun : public Plan {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table GOODS (ID integer not null primary key, NAME varchar(30), OLDCOL integer, "
         "TOTAL integer, CODE varchar(10), N integer, PRICE numeric(9,2), MADE varchar(20))",
         "insert into GOODS values (1, 'Чай', 7, 10, '12', 5, 1.20, '17.03.2005')",
         "insert into GOODS values (2, 'Очень длинное', null, 20, 'abc', 70000, 1.25, 'никогда')",
         "insert into GOODS values (3, 'Кофе', 8, null, null, null, null, null)",
         "create view GOODS_V (ID, NAME) as select ID, NAME from GOODS",
         "create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
         "insert into KINDS values (1, 'Напитки')", "insert into KINDS values (2, 'Хлеб')",
         "create table PARTS (ID integer not null, QTY integer)", "insert into PARTS values (1, 5)",
         "insert into PARTS values (2, null)", "insert into PARTS values (3, 7)",
         "create table ONLYOLD (ID integer)", "insert into ONLYOLD values (1)"});
    newDb.execute(
        {"create table GOODS (ID integer not null primary key, NAME varchar(5), "
         "TOTAL computed by (ID * 2), CODE integer, N smallint, PRICE numeric(9,1), MADE date)",
         "create view GOODS_V (ID, NAME) as select ID, max(NAME) from GOODS group by ID",
         "create table KINDS (KINDID integer not null primary key, NAME varchar(20), "
         "CODE varchar(5) not null)",
         "create table PARTS (ID integer not null, QTY integer not null)",
         "create table ORDERS (ID integer not null primary key, GOODID integer, "
         "constraint FK_ORDERS_GOODS foreign key (GOODID) references GOODS (ID))"});
    addProject(1);
    addTable(1, 1, "GOODS", "ID", "Y", "GEN_GOODS", "Y");
    addTable(2, 2, "KINDS", "KINDID");
    addTable(3, 3, "PARTS", "ID");
    addFilter(3, 1, "where PARTS.ID < 3");
    addFilter(3, 2, "where this is not sql");
    addFilter(3, 3, "where PARTS.ID >= 3");
    addTable(4, 4, "NOSUCH");
    addTable(5, 5, "ONLYOLD");
    addTable(6, 6, "GOODS_V");
    addTable(7, 7, "UNUSED", "", "N", "", "Y", "Y");
    addScript(1, "create table BEFORE_T (A integer);", "Y");
    addScript(2, "insert into BEFORE_T values (1);", "N");
    open();
  }
};

}  // namespace

// The plan predicts the counters of the run that follows it, copy by copy and column by
// column, and changes none of the three databases.
TEST_F(PlanAgainstRun, PredictsTheRunsCountersAndColumnsAndWritesNothing) {
  std::vector<std::string> oldBefore = contents(oldDb), newBefore = contents(newDb),
                           metaBefore = contents(meta);
  GenerationPlan plan = build();
  EXPECT_EQ(contents(oldDb), oldBefore);
  EXPECT_EQ(contents(newDb), newBefore);
  EXPECT_EQ(contents(meta), metaBefore);
  ASSERT_TRUE(plan.readable()) << plan.sourceFailure << plan.recipientFailure;

  gen->run();
  const generation::RunCounters& run = gen->counters();
  EXPECT_EQ(plan.errorCount(), run.ErrorCount);
  EXPECT_EQ(plan.warningCount(), run.WarningCount);
  EXPECT_EQ(plan.errorCount(), 8);     // 2 KINDS, 1 PARTS, 3 GOODS_V, 2 trigger names
  EXPECT_EQ(plan.warningCount(), 13);  // 7 GOODS; GOODS_V: the view computes both columns

  std::vector<RunSection> copies = sections(lines());
  ASSERT_EQ(copies.size(), plan.copies.size());
  for (size_t i = 0; i < copies.size(); ++i) {
    const Copy& p = plan.copies[i];
    const RunSection& r = copies[i];
    SCOPED_TRACE(p.table + " " + p.filter);
    EXPECT_EQ(p.table, r.table);
    EXPECT_EQ(p.open == Copy::Open::Yes, r.opened);
    EXPECT_EQ(p.errors, r.errors);
    std::map<std::string, long long> warned;
    std::set<std::string> unfilled;
    for (const Column& c : p.columns) {
      if (c.warnings) warned[c.name] = c.warnings;
      if (c.kind == Column::Kind::Unfilled) unfilled.insert(c.name);
    }
    EXPECT_EQ(warned, r.warnings);
    EXPECT_EQ(unfilled, r.refusedColumns);
  }

  const Copy& goods = plan.copies[0];
  EXPECT_EQ(goods.rows, 3);
  EXPECT_EQ(column(goods, "OLDCOL")->kind, Column::Kind::Missing);
  EXPECT_EQ(column(goods, "TOTAL")->kind, Column::Kind::Computed);
  EXPECT_EQ(column(goods, "NAME")->changed, 1);   // cut to five characters
  EXPECT_EQ(column(goods, "PRICE")->changed, 1);  // 1.25 rounded to one decimal
  EXPECT_EQ(column(goods, "N")->from + " -> " + column(goods, "N")->to, "INTEGER -> SMALLINT");
  EXPECT_EQ(column(goods, "ID"), nullptr);  // fits as it is
  EXPECT_FALSE(column(plan.copies[1], "CODE")->hasSource);
  EXPECT_EQ(plan.copies[3].openLine, "Не открылась таблица PARTS в источнике.");
  EXPECT_EQ(plan.copies[5].openLine, "Не открылась таблица NOSUCH в источнике.");
  EXPECT_EQ(plan.copies[6].openLine, "Не открылась таблица ONLYOLD в получателе");
  const Copy& view = plan.copies[7];
  EXPECT_TRUE(view.sourceIsView && view.recipientIsView);
  EXPECT_FALSE(view.insertable);
  EXPECT_EQ(column(view, "NAME")->kind, Column::Kind::Computed);
}

// The objects the run makes and the keys it drops, listed before it runs; an object that
// is there already is marked, and so is a copy the recipient's triggers would see.
TEST_F(Plan, ListsObjectsForeignKeysScriptsAndNotes) {
  oldDb.execute({"create table T (ID integer not null primary key)"});
  newDb.execute({"create table T (ID integer not null primary key)",
                 "create table CHILD (ID integer, TID integer references T (ID))",
                 "insert into T values (1)", "create generator GEN_T",
                 "create trigger T_BI for T before insert as begin end"});
  addProject(1, "CHANGES");
  addTable(1, 1, "T", "ID", "Y", "GEN_T", "Y", "Y");
  addScript(1, "   ", "Y");
  addScript(2, "select 1 from rdb$database;", "N", "N");
  open();
  gen->options().disableTriggers = false;
  gen->options().runScriptsBeforeCopy = true;
  GenerationPlan plan = build();

  std::vector<std::string> objects;
  for (const auto& o : plan.objects)
    objects.push_back(o.name + (o.exists ? " (есть)" : ""));
  EXPECT_EQ(objects, (std::vector<std::string>{"GEN_T (есть)", "ProcGEN_T", "TBI_KEY_T",
                                               "TBI_UPD_T", "TBU_UPD_T", "TBD_UPD_T"}));
  ASSERT_EQ(plan.foreignKeys.size(), 1u);
  EXPECT_EQ(plan.foreignKeys[0].table + " (" + plan.foreignKeys[0].columns + ") -> " +
                plan.foreignKeys[0].references,
            "CHILD (TID) -> T");
  ASSERT_EQ(plan.copies.size(), 1u);
  EXPECT_TRUE(plan.copies[0].recipientHasRows);
  EXPECT_TRUE(plan.copies[0].triggersFire);
  ASSERT_EQ(plan.scripts.size(), 1u);  // the unused one does not run
  EXPECT_TRUE(plan.scriptMissing(plan.scripts[0]));
  EXPECT_TRUE(plan.hasProblems());
  EXPECT_EQ(plan.errorCount() + plan.warningCount(), 0);

  gen->options().deleteForeignKeys = false;
  gen->options().disableTriggers = true;
  plan = build();
  EXPECT_TRUE(plan.foreignKeys.empty());
  EXPECT_FALSE(plan.copies[0].triggersFire);
}

// A used script stored with a null "before copy" flag runs neither before nor after the
// copy: the plan names it, in the problem style, after the scripts that run; an unused
// one is not listed.
TEST_F(Plan, NamesTheScriptsWithoutABeforeCopyFlagAsNotRunning) {
  addProject(1);
  addScript(1, "select 1 from rdb$database;", "N");
  addScript(2, "select 1 from rdb$database;", "");
  addScript(3, "select 1 from rdb$database;", "Y");
  addScript(4, "select 1 from rdb$database;", "", "N");
  open();
  using When = GenerationPlan::Script::When;
  GenerationPlan plan = build();
  std::vector<std::pair<int, When>> got;
  for (const auto& sc : plan.scripts)
    got.emplace_back(sc.id, sc.when);
  EXPECT_EQ(got, (std::vector<std::pair<int, When>>{
                     {3, When::BeforeCopy}, {1, When::AfterCopy}, {2, When::Never}}));
  EXPECT_TRUE(plan.hasProblems());

  framework::TextLog report;
  generation::Planner::report(*gen, report);
  std::vector<std::string> all = report.texts();
  auto at = std::find(all.begin(), all.end(), "Скрипты:");
  ASSERT_NE(at, all.end());
  size_t i = static_cast<size_t>(at - all.begin());
  ASSERT_GT(all.size(), i + 3);
  EXPECT_EQ(all[i + 3],
            "  не выполнится: флаг «П» не задан  2  C:\\scripts\\s2.sql  текст в базе есть");
  EXPECT_EQ(report.lines()[i + 3].style, framework::kFixed | framework::kBold | framework::kItalic);
  EXPECT_EQ(report.lines()[i + 2].style, framework::kFixed);
}

// The report a person reads: aligned copies with their column lines, then objects, keys,
// scripts and the predicted counters.
TEST_F(Plan, WritesAnAlignedReport) {
  oldDb.execute({"create table GOODS (ID integer not null, NAME varchar(10), OLDCOL integer)",
                 "insert into GOODS values (1, 'Чай', 1)", "insert into GOODS values (2, null, 2)",
                 "create table K (ID integer not null)", "insert into K values (1)"});
  newDb.execute({"create table GOODS (ID integer not null, NAME varchar(2))",
                 "create table K (ID integer not null, CODE integer not null)"});
  addProject(1);
  addTable(1, 1, "GOODS", "ID", "Y", "GEN_GOODS");
  addTable(2, 2, "K");
  addFilter(2, 1, "where K.ID > 0");
  addTable(3, 3, "LOST");
  open();
  gen->options().deleteForeignKeys = false;
  framework::TextLog report;
  generation::Planner::report(*gen, report);
  std::vector<std::string> want = {
      "План генерации: проект 1 «Проект»",
      "Старая база: " + oldDb.path(),
      "Новая база: " + newDb.path(),
      "",
      "Копирование таблиц, в порядке каталога:",
      "  Таблица  Фильтр          Строк  Ошибок  Предупреждений",
      "  GOODS                        2       0               2",
      "    NAME: VARCHAR(10) -> VARCHAR(2); не поместится значений: 0 (предупреждения); будет "
      "обрезано или округлено: 1",
      "    OLDCOL: нет в получателе; непустых значений: 2 (предупреждения)",
      "  K        where K.ID > 0      1       1               0",
      "    CODE: NOT NULL без значения по умолчанию, в источнике такого поля нет; отвергнуто "
      "строк: 1 (ошибки)",
      "  LOST                         -       -               -",
      "    Не открылась таблица LOST в источнике.",
      "",
      "Будет создано в новой базе:",
      "  генератор  GEN_GOODS      таблица GOODS",
      "  процедура  ProcGEN_GOODS  таблица GOODS",
      "",
      "Внешние ключи не удаляются: опция выключена.",
      "",
      "Скрипты:",
      "  нет",
      "",
      "Количество ошибок: 1",
      "Количество предупреждений: 2",
      "Значений будет обрезано или округлено: 1",
      "Не прогнозируются: ошибки в скриптах, совпадения ключей, проверки CHECK и "
      "восстановление внешних ключей.",
  };
  EXPECT_EQ(report.texts(), want);
  // In a fixed-width font, so that the columns line up; the style is put back after.
  EXPECT_EQ(report.lines()[7].style, framework::kFixed | framework::kBold | framework::kItalic);
  EXPECT_EQ(report.lines()[4].style, framework::kFixed);
  EXPECT_EQ(report.style(), framework::kPlain);
}

namespace {

class CancelAtOnce : public framework::Events {
 public:
  bool cancelled() const override { return true; }
};

}  // namespace

// A database that does not open ends the plan with its reason; a cancel ends it unfinished.
TEST_F(Plan, UnreadableDatabasesAndCancel) {
  oldDb.execute({"create table T (ID integer)"});
  newDb.execute({"create table T (ID integer)"});
  addProject(1);
  addTable(1, 1, "T");
  meta.execute({"update PROJECT set ALIASNAME = '/nonexistent/new.fdb'"});
  open();
  GenerationPlan plan = build();
  EXPECT_FALSE(plan.readable());
  EXPECT_TRUE(plan.sourceFailure.empty());
  EXPECT_NE(plan.recipientFailure.find("/nonexistent/new.fdb"), std::string::npos)
      << plan.recipientFailure;
  framework::TextLog report;
  generation::PlanReport::write(plan, report);
  EXPECT_EQ(report.texts().back(), "План не построен.");

  meta.execute({"update PROJECT set ALIASNAME = '" + newDb.path() + "'"});
  CancelAtOnce cancel;
  generation::RunServices services(log, prompter, cancel, fs);
  generation::GenDB window(*cnKlonar, services);
  window.open();
  plan = generation::Planner(window).build();
  EXPECT_TRUE(plan.cancelled);
  EXPECT_TRUE(plan.copies.empty());
}
