#include <gtest/gtest.h>

#include <algorithm>

#include "GenFixture.h"
#include "base/Error.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

// Tables whose keys the run may build after the load (A, B, C) and tables where a
// duplicate could arrive, which keep theirs: D's recipient already holds a row, E is
// copied twice, F's key column is narrower in the new database, G has no key in the old
// one (and a duplicate there).
class LoadKeys : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table A (ID integer not null primary key, U varchar(10) not null unique, "
         "N integer)",
         "create table B (ID integer not null, constraint PK_B primary key (ID) using desc "
         "index IX_B)",
         "create table C (ID integer not null primary key, A_ID integer)",
         "create table D (ID integer not null primary key, NAME varchar(20))",
         "create table E (ID integer not null primary key)",
         "create table F (ID varchar(20) not null primary key)", "create table G (ID integer)",
         "execute block as declare i integer = 1; begin while (i <= 3) do begin "
         "insert into A values (:i, 'u' || :i, :i); insert into B values (:i); "
         "insert into C values (:i, :i); insert into D values (:i, 'Д' || :i); "
         "insert into E values (:i); i = i + 1; end end",
         "insert into F values ('a')", "insert into F values ('b')", "insert into G values (1)",
         "insert into G values (1)"});
    newDb.execute(
        {"create table A (ID integer not null primary key, U varchar(10) not null unique, "
         "N integer)",
         "create table B (ID integer not null, constraint PK_B primary key (ID) using desc "
         "index IX_B)",
         "create table C (ID integer not null primary key, A_ID integer references A (ID))",
         "create table D (ID integer not null primary key, NAME varchar(20))",
         "insert into D values (2, 'был')", "create table E (ID integer not null primary key)",
         "create table F (ID varchar(10) not null primary key)",
         "create table G (ID integer not null primary key)",
         "create trigger A_BI for A before insert as begin new.N = -new.N; end"});
    addProject(1);
    int n = 1;
    for (const char* t : {"A", "B", "C", "D", "E", "F", "G"}) {
      addTable(n, n, t, "ID");
      ++n;
    }
    addFilter(5, 1, "where E.ID <= 2");
    addFilter(5, 2, "where E.ID >= 2");
    open();
    // Tables of a row or more count as big: their keys are worth building after the load.
    gen->smallCopyRows = 1;
  }

  // The keys of the new database with their indexes, and its schema as isql extracts it.
  std::vector<std::string> keys() const {
    return rows(newDb,
                "select trim(c.rdb$constraint_name) || ' ' || trim(c.rdb$constraint_type) || ' ' "
                "|| trim(c.rdb$relation_name) || ' ' || coalesce(trim(c.rdb$index_name), '') || "
                "' ' || coalesce(i.rdb$index_type, 0) || ' ' || coalesce(i.rdb$index_inactive, 0) "
                "from rdb$relation_constraints c left join rdb$indices i on i.rdb$index_name = "
                "c.rdb$index_name where c.rdb$relation_name not starting 'RDB$' order by 1");
  }
  std::string schema() const { return test::extractedSchema(newDb.params()); }

  // The lines of the key section, from its heading to its closing "---".
  std::vector<std::string> section(const std::string& heading) const {
    std::vector<std::string> all = lines(), out;
    auto it = std::find(all.begin(), all.end(), heading);
    for (++it; it < all.end() && *it != "---"; ++it)
      out.push_back(*it);
    return out;
  }
};

}  // namespace

// Only the keys no duplicate can reach are dropped (after the foreign key that refers to
// A's), each logged with its re-create statement, and built again after the load under
// their own names, with their indexes' names and direction: the schema ends as it began.
// Where the key stays, the rows that duplicate it are refused in row order as before.
TEST_F(LoadKeys, BuildsOnlyTheKeysNoDuplicateCanReachAndPutsThemBackAsTheyWere) {
  std::vector<std::string> keysBefore = keys();
  std::string schemaBefore = schema();
  gen->run();

  std::vector<std::string> dropped = section("Ключи, которые строятся после загрузки данных");
  std::vector<std::string> tables;
  for (const std::string& l : dropped)
    if (text::startsWith(l, "Удаление ключа ")) tables.push_back(l.substr(l.rfind(' ') + 1));
  EXPECT_EQ(tables, (std::vector<std::string>{"A", "A", "B", "C"}));
  EXPECT_NE(std::find(dropped.begin(), dropped.end(),
                      "Для восстановления ограничения: ALTER TABLE B ADD CONSTRAINT PK_B PRIMARY "
                      "KEY (ID) USING DESC INDEX IX_B;"),
            dropped.end());
  std::vector<std::string> made = section("Создание ключей после загрузки данных");
  EXPECT_EQ(made.size(), 4u);
  for (const std::string& l : made)
    EXPECT_TRUE(text::startsWith(l, "Создание ограничения: ALTER TABLE ")) << l;

  EXPECT_EQ(keys(), keysBefore);
  EXPECT_EQ(schema(), schemaBefore);
  EXPECT_EQ(rows(newDb, "select ID, N from A order by 1"),
            (std::vector<std::string>{"1|1", "2|2", "3|3"}));
  // D's row 2 and G's second row 1 collide with the key they kept; E's second filter
  // brings its row 2 again.
  int refused = 0;
  for (const std::string& l : lines())
    if (text::startsWith(l, "Запись не вставилась в таблице ")) {
      ++refused;
      EXPECT_TRUE(l == "Запись не вставилась в таблице D" ||
                  l == "Запись не вставилась в таблице E" ||
                  l == "Запись не вставилась в таблице G")
          << l;
    }
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(gen->counters().ErrorCount, 3);
  EXPECT_EQ(gen->counters().ScriptErrorCount, 0);
}

// With the triggers left on, a trigger of A could change its key: A keeps it, B and C do
// not.
TEST_F(LoadKeys, ATableWithAnActiveTriggerKeepsItsKey) {
  gen->options().disableTriggers = false;
  gen->copyJobs = 1;
  gen->run();
  std::vector<std::string> dropped = section("Ключи, которые строятся после загрузки данных");
  for (const std::string& l : dropped)
    EXPECT_EQ(l.find(" таблицы A"), std::string::npos) << l;
  EXPECT_EQ(
      std::count_if(dropped.begin(), dropped.end(),
                    [](const std::string& l) { return text::startsWith(l, "Удаление ключа "); }),
      2);
  EXPECT_EQ(rows(newDb, "select ID, N from A order by 1"),
            (std::vector<std::string>{"1|-1", "2|-2", "3|-3"}));
}

namespace {

// A stop request at a point of the run: the restore phase puts every key back.
class LoadKeysStop : public LoadKeys, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(LoadKeysStop, PutsEveryKeyBack) {
  std::vector<std::string> keysBefore = keys();
  std::string schemaBefore = schema();
  std::string at = GetParam();
  events.condition = [&] {
    std::vector<std::string> all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& l) { return text::startsWith(l, at); });
  };
  EXPECT_THROW(gen->run(), Abort);
  std::vector<std::string> all = lines();
  EXPECT_NE(std::find(all.begin(), all.end(), "Генерация остановлена пользователем."), all.end());
  EXPECT_EQ(keys(), keysBefore);
  EXPECT_EQ(schema(), schemaBefore);
  EXPECT_EQ(gen->counters().ScriptErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Points, LoadKeysStop,
                         ::testing::Values("Удаление ключа ", "SQL: select B.*",
                                           "Работа с таблицей C завершена"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.index == 0   ? "AfterAKeyIsDropped"
                                              : i.index == 1 ? "MidCopy"
                                                             : "AfterTheKeyedTables");
                         });
