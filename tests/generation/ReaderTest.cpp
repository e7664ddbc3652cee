#include <gtest/gtest.h>

#include <signal.h>

#include <bit>
#include <memory>

#include "base/Error.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "generation/LocalSource.h"
#include "generation/ReaderProcess.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"

using namespace klonar;
using generation::LocalSource;
using generation::ReaderProcess;
using generation::SourceRows;

namespace {

// A table of every kind of value a copy reads, nulls and a double behind a NUMERIC among
// them, with enough rows to fill several batches of the reader.
class Reader : public ::testing::Test {
 protected:
  static constexpr int kRows = 3000;

  Reader()
      : old_({"create table T (ID integer not null primary key, S smallint, "
              "N numeric(15,2), E numeric(9,3), F float, D double precision, "
              "C char(5) character set UTF8, V varchar(40), O varchar(8) character set OCTETS, "
              "DT date, TS date, MB blob sub_type 1, BB blob sub_type 0)",
              "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kRows) +
                  ") do begin insert into T values (:i, mod(:i, 300) - 150, "
                  ":i * 1.005, :i / 7.0, :i / 3.0, 1e0 / :i, 'ж' || mod(:i, 10), "
                  "case when mod(:i, 5) = 0 then null else 'Строка ' || :i end, "
                  "x'00FF10', cast('01.01.2001' as date) + :i, "
                  "'02.03.2004 05:06:07.0008', case when mod(:i, 3) = 0 then null else "
                  "lpad('', 100, 'Текст ') || :i end, x'DEADBEEF'); i = i + 1; end end"}) {}

  db::ConnectionParams params() const { return old_.params("WIN1251"); }
  std::unique_ptr<ReaderProcess> start(int sessions = 1) const {
    return std::make_unique<ReaderProcess>(test::binary("klonar-reader").string(), params(),
                                           sessions);
  }

  // Every row of a query through a source.
  static std::vector<std::vector<db::Value>> readAll(SourceRows& s, const std::string& sql) {
    std::vector<std::vector<db::Value>> rows;
    if (!s.open(sql)) return rows;
    std::vector<db::Value> row;
    while (s.next(row))
      rows.push_back(row);
    s.close();
    return rows;
  }

  test::TempDatabase old_;
};

bool same(const db::Value& a, const db::Value& b) {
  if (a.kind() == db::Value::Kind::Float && b.kind() == db::Value::Kind::Float)
    return std::bit_cast<std::uint64_t>(a.toDouble()) == std::bit_cast<std::uint64_t>(b.toDouble());
  return a == b && a.encoding() == b.encoding() && a.scale() == b.scale();
}

// The error a query meets, as text with its codes.
std::string failureOf(SourceRows& s, const std::string& sql) {
  try {
    s.open(sql);
  } catch (const db::DatabaseError& e) {
    return e.text() + " " + std::to_string(e.sqlCode()) + " " + std::to_string(e.gdsCode());
  } catch (const Error& e) {
    return "not a database error: " + e.text();
  }
  return "no error";
}

}  // namespace

// The reader's sessions give the columns, rows and errors that an attachment of this
// process gives, value for value (a double bit for bit, text in its encoding), and a
// query left unfinished does not disturb the next one.
TEST_F(Reader, GivesWhatThisProcessReads) {
  const std::string all = "select T.* from T T  order by ID ";
  const std::vector<std::string> bad = {"select T.* from T T  where T.NOPE = 1 ",
                                        "select T.* from NOTHERE NOTHERE  ",
                                        "select T.* from T T  order by 1 / 0 "};
  std::vector<db::ColumnInfo> columns;
  std::vector<std::vector<db::Value>> rows;
  std::vector<std::string> errors;
  {
    // Through the embedded engine a database is open in one process at a time.
    db::Connection c(params());
    LocalSource local(c);
    rows = readAll(local, all);
    local.open(all);
    columns = local.columns();
    local.close();
    for (const std::string& sql : bad)
      errors.push_back(failureOf(local, sql));
  }
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));

  auto reader = start();
  SourceRows& session = reader->session(0);
  std::vector<std::vector<db::Value>> got = readAll(session, all);
  ASSERT_EQ(session.columns().size(), columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    const db::ColumnInfo &a = session.columns()[i], &b = columns[i];
    EXPECT_TRUE(a.name == b.name && a.origin == b.origin && a.relation == b.relation &&
                a.type == b.type && a.size == b.size && a.scale == b.scale &&
                a.encoding == b.encoding && a.doubleBacked == b.doubleBacked &&
                a.required == b.required)
        << b.name;
  }
  ASSERT_EQ(got.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns.size(); ++c)
      ASSERT_TRUE(same(got[r][c], rows[r][c]))
          << "row " << r << " " << columns[c].name << ": " << got[r][c].text() << " against "
          << rows[r][c].text();
  for (size_t i = 0; i < bad.size(); ++i)
    EXPECT_EQ(failureOf(session, bad[i]), errors[i]) << bad[i];

  // Two rows of a query, then another query: the rest of the first is dropped.
  std::vector<db::Value> row;
  ASSERT_TRUE(session.open(all));
  ASSERT_TRUE(session.next(row));
  ASSERT_TRUE(session.next(row));
  EXPECT_EQ(row[0].toInt(), 2);
  EXPECT_EQ(readAll(session, "select count(*) from T").at(0).at(0).toInt(), kRows);
}

// A reader that is killed shows as a lost connection to the old database that says how
// the reader ended: the rows it sent before are read first.
TEST_F(Reader, AKilledReaderIsALostConnection) {
  auto reader = start(2);
  SourceRows& session = reader->session(1);
  ASSERT_TRUE(session.open("select T.* from T T, T T2 "));
  std::vector<db::Value> row;
  ASSERT_TRUE(session.next(row));
  ASSERT_EQ(::kill(reader->pid(), SIGKILL), 0);
  try {
    while (session.next(row)) {
    }
    FAIL() << "the rows went on";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.fault(), db::DatabaseError::Fault::ConnectionLost);
    EXPECT_EQ(e.message(), "Процесс чтения старой базы данных завершён сигналом 9");
  }
  EXPECT_THROW(reader->session(0).open("select 1 from rdb$database"), db::DatabaseError);
}

// A database the reader cannot attach is refused when the reader starts, with the
// engine's own error.
TEST_F(Reader, AnAttachmentThatFailsIsThrownAtTheStart) {
  db::ConnectionParams p = params();
  p.database += ".missing";
  EXPECT_THROW(ReaderProcess(test::binary("klonar-reader").string(), p, 1), db::DatabaseError);
}
