#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "GenFixture.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "support/TestPaths.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

using Rows = std::vector<std::vector<db::Value>>;

// A dialect-1 database with the values that a copy is apt to change: doubles behind
// NUMERIC(15,2) and NUMERIC(18,4) (2.675 holds 2.67499999999999982, 1/3, 0.1 + 0.2, ...),
// an integer-backed NUMERIC(9,2), nulls of nullable columns with defaults ('NOW' among
// them) and of a column that the new database makes NOT NULL with a default, and
// generators that no catalogue row names.
const std::vector<std::string> kTables = {
    "create table MONEY (ID integer not null primary key, A numeric(15,2), B numeric(18,4), "
    "D double precision, E numeric(9,2))",
    "create table FLAGS (ID integer not null primary key, N varchar(1) default 'N', "
    "T timestamp default 'NOW', Z varchar(5), Q integer default 5)",
};
const std::vector<std::string> kRows = {
    "insert into MONEY values (1, 2.675, 2.675, 2.675, 2.67)",
    "insert into MONEY values (2, 1e0/3, 1e0/3, -1e0/3, 0.33)",
    "insert into MONEY values (3, 0.1e0 + 0.2e0, 0.1e0 + 0.2e0, 0.1e0 + 0.2e0, 0.3)",
    "insert into MONEY values (4, 86292.9375, 86292.9375, 9007199254740993e0, 86292.94)",
    "insert into MONEY values (5, 0.005, -0.00005, 1e300, -0.01)",
    "insert into MONEY values (6, null, null, null, null)",
    "insert into FLAGS values (1, null, null, null, null)",
    "insert into FLAGS values (2, 'Y', '01.02.2003 04:05:06', 'z', 7)",
};

// Every row of the table by its first column, through our own database layer.
Rows readAll(const test::TempDatabase& db, const std::string& table) {
  auto c = db.connect();
  db::Statement st(*c);
  st.prepare("select * from " + table + " order by 1");
  st.execute();
  Rows rows;
  while (st.fetch())
    rows.push_back(st.row());
  return rows;
}

// Equal cells: the same kind and content, a double bit for bit.
bool sameCell(const db::Value& a, const db::Value& b) {
  if (a.kind() == db::Value::Kind::Float && b.kind() == db::Value::Kind::Float)
    return std::bit_cast<std::uint64_t>(a.toDouble()) == std::bit_cast<std::uint64_t>(b.toDouble());
  return a == b;
}

std::string shown(const db::Value& v) {
  if (v.kind() != db::Value::Kind::Float) return v.isNull() ? "<null>" : v.text();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v.toDouble());
  return buf;
}

// Compares two tables cell by cell, but for the columns `except` names (by position).
void expectSameCells(const Rows& got, const Rows& want, const std::vector<size_t>& except = {}) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size());
    for (size_t c = 0; c < want[r].size(); ++c) {
      if (std::find(except.begin(), except.end(), c) != except.end()) continue;
      EXPECT_TRUE(sameCell(got[r][c], want[r][c]))
          << "row " << r + 1 << " column " << c + 1 << ": " << shown(got[r][c]) << " against "
          << shown(want[r][c]);
    }
  }
}

std::string generator(const test::TempDatabase& db, const std::string& name) {
  return db.scalar("select gen_id(" + name + ", 0) from rdb$database");
}

class ExactData : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(kTables);
    oldDb.execute(kRows);
    oldDb.execute({"create generator GEN_A", "set generator GEN_A to 1000",
                   "create generator GEN_B", "set generator GEN_B to 77", "create generator GEN_C",
                   "set generator GEN_C to 5", "create generator GEN_MONEY",
                   "set generator GEN_MONEY to 3"});
    // The new database as its script makes it: Q refuses a null there.
    std::vector<std::string> recipient = kTables;
    recipient[1] =
        text::replaceAll(recipient[1], "Q integer default 5", "Q integer default 5 not null");
    newDb.execute(recipient);
    newDb.execute({"create generator GEN_A", "create generator GEN_B", "create generator GEN_C",
                   "set generator GEN_C to 50"});
    addProject(1);
    addTable(1, 1, "MONEY", "ID", "Y", "GEN_MONEY");
    addTable(2, 2, "FLAGS", "ID");
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = 'C:\\Upd' where PROJECTID = 1",
                  "update TABLES set ISUPDATEDATA = 'Y'"});
    open();
  }

  // gbak's copy of the old database, restored beside it.
  test::TempDatabase& gbakCopy() {
    std::string backup = (gbak_.folder().path() / "old.fbk").string();
    std::string out;
    db::ConnectionParams p = oldDb.params();
    EXPECT_EQ(test::runCommand("gbak -b -user " + p.user + " -password " + p.password + " '" +
                                   oldDb.path() + "' '" + backup + "'",
                               &out, true),
              0)
        << out;
    EXPECT_EQ(test::runCommand("gbak -rep -user " + p.user + " -password " + p.password + " '" +
                                   backup + "' '" + gbak_.path() + "'",
                               &out, true),
              0)
        << out;
    return gbak_;
  }

  test::TempDatabase gbak_{{}, 1, "WIN1251", "gbak.fdb"};
};

}  // namespace

// A generation leaves every cell of the new database as gbak's copy of the same old
// database has it: the doubles bit for bit, the nulls null (no default stands in, not even
// 'NOW'), the integer-backed numerics exact; only the column the new database makes
// NOT NULL gets its default. The generators outside the catalogue come over as gbak's do,
// but for one the new database holds higher already.
TEST_F(ExactData, AGenerationEqualsGbaksCopy) {
  gen->run();
  EXPECT_EQ(
      gen->counters().ErrorCount + gen->counters().WarningCount + gen->counters().ScriptErrorCount,
      0)
      << text::join(lines(), "\n");
  test::TempDatabase& gbak = gbakCopy();
  expectSameCells(readAll(newDb, "MONEY"), readAll(gbak, "MONEY"));
  expectSameCells(readAll(newDb, "FLAGS"), readAll(gbak, "FLAGS"), {4});
  EXPECT_EQ(rows(newDb, "select Q from FLAGS order by ID"), (std::vector<std::string>{"5", "7"}));
  EXPECT_EQ(rows(gbak, "select Q from FLAGS order by ID"),
            (std::vector<std::string>{"<null>", "7"}));
  EXPECT_EQ(rows(newDb, "select count(*) from FLAGS where T is null and N is null"),
            std::vector<std::string>{"1"});
  // 16203468.00 against 16203468.02 was the sum that showed the rounding.
  EXPECT_EQ(newDb.scalar("select sum(A) * 1e4 from MONEY"),
            gbak.scalar("select sum(A) * 1e4 from MONEY"));

  for (const char* g : {"GEN_A", "GEN_B"})
    EXPECT_EQ(generator(newDb, g), generator(gbak, g)) << g;
  EXPECT_EQ(generator(newDb, "GEN_A"), "1000");
  EXPECT_EQ(generator(newDb, "GEN_C"), "50");
  EXPECT_EQ(generator(newDb, "GEN_MONEY"), "6");  // the catalogue's: the copied maximum
  // One line each, after the catalogue's own generators are set.
  std::vector<std::string> l = linesFrom("Обновление значений генераторов");
  auto carried = std::find(l.begin(), l.end(), "Получатель отсоединён.");
  ASSERT_GE(l.end() - carried, 3);
  EXPECT_EQ(
      std::vector<std::string>(carried + 1, carried + 3),
      (std::vector<std::string>{"Генератор GEN_A получил значение старой базы данных 1000 (было 0)",
                                "Генератор GEN_B получил значение старой базы данных 77 (было 0)"}))
      << text::join(l, "\n");
}

// A block of rows the new database refuses (one row collides with a key it holds) goes
// again row by row: the other rows' doubles still arrive bit for bit.
TEST_F(ExactData, TheRowByRowRetryKeepsTheDoubles) {
  newDb.execute({"insert into MONEY (ID) values (3)"});
  gen->run();
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  Rows copied = readAll(newDb, "MONEY"), source = readAll(oldDb, "MONEY");
  ASSERT_EQ(copied.size(), source.size());
  copied.erase(copied.begin() + 2);
  source.erase(source.begin() + 2);
  expectSameCells(copied, source);
}

// With "Переносить значения генераторов вне каталога" off the generators keep what the new
// database's script gave them, and the log says nothing of them.
TEST_F(ExactData, TheGeneratorsStayWithTheOptionOff) {
  gen->options().carryGenerators = false;
  gen->run();
  EXPECT_EQ(generator(newDb, "GEN_A"), "0");
  EXPECT_EQ(generator(newDb, "GEN_B"), "0");
  for (const std::string& line : lines())
    EXPECT_FALSE(text::startsWith(line, "Генератор ")) << line;
}

// The generated tables written to update files and loaded back come back bit for bit; the
// file holds each double as the shortest decimal that reads back as it. A file written
// before, with the value rounded to its scale, still reads as it says.
TEST_F(ExactData, UpdateFilesCarryTheDoublesExactly) {
  gen->run();
  Rows money = readAll(newDb, "MONEY"), flags = readAll(newDb, "FLAGS");
  gen->writeUpdateFiles();
  std::string file = text::fromCp1251(fs.readFile("C:\\Upd\\Tables\\MONEY.xml").value_or(""));
  for (const char* v : {"A=\"2.675\"", "B=\"0.30000000000000004\"", "A=\"86292.9375\"",
                        "D=\"-0.3333333333333333\"", "B=\"-0.00005\"", "E=\"86292.94\""})
    EXPECT_NE(file.find(v), std::string::npos) << v << "\n" << file;
  EXPECT_NE(file.find("D=\"1e+300\""), std::string::npos);  // a DOUBLE PRECISION as before

  newDb.execute({"delete from MONEY", "delete from FLAGS"});
  gen->importUpdateFiles();
  EXPECT_EQ(gen->counters().ErrorCount, 0) << text::join(errorLines(), "\n");
  expectSameCells(readAll(newDb, "MONEY"), money);
  expectSameCells(readAll(newDb, "FLAGS"), flags);

  size_t at = file.find("<ROW ID=\"4\"");
  ASSERT_NE(at, std::string::npos);
  file.replace(at, file.find("/>", at) - at, "<ROW ID=\"4\" A=\"86292.94\"");
  fs.writeFile("C:\\Upd\\Tables\\MONEY.xml", text::toCp1251(file));
  gen->importUpdateFiles();
  EXPECT_EQ(rows(newDb, "select count(*) from MONEY where ID = 4 and A = 86292.94e0"),
            std::vector<std::string>{"1"});
}
