#include <gtest/gtest.h>

#include "base/Text.h"
#include "db/BatchInsert.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::db;
using klonar::test::TempDatabase;

namespace {

const char* const kColumns = "ID, NAME, PRICE, MADE, RATE, NOTE, DATA, CODE";

// A table of every kind of column a copy meets, and a twin that rows reach one by one.
TempDatabase twins(const std::string& charset = "WIN1251") {
  std::vector<std::string> ddl;
  for (const char* t : {"BLOCKED", "SINGLE"})
    ddl.push_back(std::string("create table ") + t +
                  " (ID integer not null primary key, NAME varchar(20), PRICE numeric(15,2), "
                  "MADE date, RATE double precision, NOTE blob sub_type 1, DATA blob sub_type 0, "
                  "CODE char(3) character set octets, KIND varchar(5) default 'нов', "
                  "U varchar(10) character set UTF8)");
  return TempDatabase(ddl, 1, charset);
}

std::vector<ColumnInfo> describe(Connection& c, Transaction& t, const std::string& table,
                                 const std::string& columns, int count) {
  Statement st(c, t);
  std::string marks;
  for (int i = 0; i < count; ++i)
    marks += i ? ", ?" : "?";
  st.prepare("insert into " + table + " (" + columns + ") values (" + marks + ")",
             ParamStyle::Unscanned);
  std::vector<ColumnInfo> info;
  for (int i = 0; i < st.paramCount(); ++i)
    info.push_back(st.paramInfo(i));
  return info;
}

std::string repeated(const std::string& part, int times) {
  std::string s;
  for (int i = 0; i < times; ++i)
    s += part;
  return s;
}

std::vector<Value> row(int id) {
  return {Value::integer(id),
          id % 3 ? Value::text("Чай №" + std::to_string(id)) : Value(),
          Value::integer(id * 125, -2),
          Value::date(DateTime::fromCivil(2005, 3, 1 + id % 28)),
          Value::real(id / 3.0),
          id % 2 ? Value::text(repeated("жук ", 750)) : Value(),
          Value::blob(std::string("\0\1\2\xff", 4), Encoding::Binary),
          Value::bytes(std::string("a\0b", 3), Encoding::Binary)};
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  for (const std::string& n : text::split(list, ','))
    names.push_back(text::trim(n));
  return names;
}

}  // namespace

// Every value reaches its column through a block exactly as through the single INSERT of
// the same columns, on connections of every kind of character set; a column left out
// takes its default.
TEST(BatchInsert, StoresWhatTheSingleInsertStores) {
  for (const char* charset : {"WIN1251", "UTF8", "NONE"}) {
    SCOPED_TRACE(charset);
    TempDatabase db = twins();
    auto c = db.connect(charset);
    Transaction t(*c);
    std::vector<ColumnInfo> info = describe(*c, t, "BLOCKED", kColumns, 8);
    BatchInsert blocks(*c, t, "BLOCKED", split(kColumns), info);
    Statement single(*c, t);
    single.prepare(
        std::string("insert into SINGLE (") + kColumns + ") values (?, ?, ?, ?, ?, ?, ?, ?)",
        ParamStyle::Unscanned);
    for (int id = 1; id <= 70; ++id) {
      blocks.add() = row(id);
      std::vector<Value> values = row(id);
      for (size_t i = 0; i < values.size(); ++i)
        single.setParam(static_cast<int>(i), values[i]);
      single.execute();
      if (blocks.full())
        blocks.flush([](size_t) {},
                     [](size_t, const std::vector<Value>&) { FAIL() << "a block was refused"; });
    }
    blocks.flush([](size_t) {},
                 [](size_t, const std::vector<Value>&) { FAIL() << "a block was refused"; });
    t.commit();
    std::vector<std::string> stored = db.rows("select * from BLOCKED order by ID", charset);
    EXPECT_EQ(stored.size(), 70u);
    EXPECT_EQ(stored, db.rows("select * from SINGLE order by ID", charset));
    EXPECT_EQ(db.scalar("select count(*) from BLOCKED where KIND = 'нов'"), "70");
  }
}

// Whole blocks of capacity() rows, the rest in falling powers of two (32, 4, 2 of the last
// 38): a refused block is undone whole and its rows come back one by one, in order; the
// others are stored.
TEST(BatchInsert, ARefusedBlockComesBackRowByRow) {
  struct Case {
    int badId;
    size_t first, last;  // the rows that come back
  };
  for (const Case& k : {Case{7, 0, 49}, Case{60, 50, 99}, Case{101, 100, 131}, Case{135, 132, 135},
                        Case{138, 136, 137}}) {
    SCOPED_TRACE(k.badId);
    TempDatabase db = twins();
    db.execute({"insert into BLOCKED (ID) values (" + std::to_string(k.badId) + ")"});
    auto c = db.connect();
    Transaction t(*c);
    BatchInsert blocks(*c, t, "BLOCKED", {"ID", "NAME"}, describe(*c, t, "BLOCKED", "ID, NAME", 2));
    ASSERT_EQ(blocks.capacity(), BatchInsert::kMaxRows);
    for (int id = 1; id <= 138; ++id)
      blocks.add() = {Value::integer(id), Value::text("x")};
    std::vector<size_t> stored, alone;
    Statement single(*c, t);
    single.prepare("insert into BLOCKED (ID, NAME) values (?, ?)", ParamStyle::Unscanned);
    blocks.flush([&](size_t i) { stored.push_back(i); },
                 [&](size_t i, const std::vector<Value>& v) {
                   alone.push_back(i);
                   single.setParam(0, v[0]);
                   single.setParam(1, v[1]);
                   try {
                     single.execute();
                   } catch (const Error&) {
                   }
                 });
    EXPECT_EQ(stored.size() + alone.size(), 138u);
    ASSERT_EQ(alone.size(), k.last - k.first + 1);
    for (size_t i = 0; i < alone.size(); ++i)
      EXPECT_EQ(alone[i], k.first + i);
    t.commit();
    EXPECT_EQ(db.scalar("select count(*) from BLOCKED"), "138");
    EXPECT_EQ(db.scalar("select count(*) from BLOCKED where NAME = 'x'"), "137");
  }
}

// A refusal the caller halts on is not sent again: flush throws it with the block's first
// row, in the single INSERT's words (without the place inside the block).
TEST(BatchInsert, ARefusalThatHaltsIsThrownAsTheRowsOwn) {
  TempDatabase db = twins();
  db.execute({"insert into BLOCKED (ID) values (75)"});
  auto c = db.connect();
  Transaction t(*c);
  BatchInsert blocks(*c, t, "BLOCKED", {"ID"}, describe(*c, t, "BLOCKED", "ID", 1));
  for (int id = 1; id <= 100; ++id)
    blocks.add() = {Value::integer(id)};
  size_t stored = 0;
  try {
    blocks.flush([&](size_t) { ++stored; },
                 [](size_t, const std::vector<Value>&) { FAIL() << "sent again"; },
                 [](const Error& e) { return dynamic_cast<const DatabaseError*>(&e) != nullptr; });
    FAIL() << "no refusal";
  } catch (const BatchInsert::Halted& h) {
    EXPECT_EQ(h.row, 50u);
    EXPECT_TRUE(text::startsWith(h.error->message(), "violation of PRIMARY or UNIQUE KEY"))
        << h.error->message();
    EXPECT_EQ(h.error->message().find("At block"), std::string::npos) << h.error->message();
    EXPECT_NE(dynamic_cast<const DatabaseError*>(h.error.get()), nullptr);
  }
  EXPECT_EQ(stored, 50u);
  EXPECT_EQ(blocks.size(), 0u);
}

// The rows of a block are bounded by the 64 KB message and statement text: wide rows get
// small blocks, a row that fills one alone goes on its own; large values end the queue
// early.
TEST(BatchInsert, WideRowsGetSmallBlocks) {
  auto text = [](int chars, Encoding enc) {
    ColumnInfo c;
    c.type = FieldType::VarChar;
    c.size = chars;
    c.encoding = enc;
    return c;
  };
  struct Case {
    std::vector<ColumnInfo> params;
    int rows;
  };
  ColumnInfo integer;
  integer.type = FieldType::Integer;
  integer.size = 4;
  for (const Case& k : {Case{{integer, text(60, Encoding::Cp1251)}, BatchInsert::kMaxRows},
                        Case{{text(8000, Encoding::Cp1251), text(8000, Encoding::Cp1251)}, 3},
                        Case{{text(2000, Encoding::Utf8), text(2000, Encoding::Utf8)}, 3},
                        Case{{text(32000, Encoding::Cp1251), text(32000, Encoding::Cp1251)}, 1}})
    EXPECT_EQ(BatchInsert::rowsPerBlock(k.params, 100), k.rows);
  EXPECT_EQ(BatchInsert::rowsPerBlock({integer}, 20000), 3);
  // A block of the embedded engine takes about kBlockParams parameters (rows too wide for
  // kMinRows go one by one); through a server as many rows as the message allows.
  std::vector<ColumnInfo> six(6, integer), wide(120, integer);
  EXPECT_EQ(BatchInsert::rowsPerBlock(six, 100), 42);
  EXPECT_EQ(BatchInsert::rowsPerBlock(wide, 100), 1);
  EXPECT_EQ(BatchInsert::rowsPerBlock(six, 100, true), BatchInsert::kMaxRemoteRows);
  EXPECT_EQ(BatchInsert::rowsPerBlock(wide, 100, true),
            static_cast<int>(BatchInsert::kMaxMessage / (120 * 16)));

  TempDatabase db = twins();
  auto c = db.connect();
  Transaction t(*c);
  BatchInsert blocks(*c, t, "BLOCKED", {"ID", "NOTE"}, describe(*c, t, "BLOCKED", "ID, NOTE", 2));
  blocks.add() = {Value::integer(1), Value::text(std::string(BatchInsert::kMaxQueuedBytes, 'a'))};
  EXPECT_TRUE(blocks.full());
}

// The first blocks of a table are small until enough rows have been sent: whole blocks
// come only then, and every row is stored once, in order.
TEST(BatchInsert, SmallBlocksFirstThenWholeOnes) {
  TempDatabase db = twins();
  auto c = db.connect();
  Transaction t(*c);
  BatchInsert blocks(*c, t, "BLOCKED", {"ID"}, describe(*c, t, "BLOCKED", "ID", 1), 4, 8);
  ASSERT_EQ(blocks.capacity(), BatchInsert::kMaxRows);
  std::vector<int> sizes;  // the rows queued when full() first said so
  size_t stored = 0;
  int id = 0;
  while (sizes.size() < 3) {
    blocks.add() = {Value::integer(++id)};
    if (!blocks.full()) continue;
    sizes.push_back(static_cast<int>(blocks.size()));
    blocks.flush([&](size_t) { ++stored; },
                 [](size_t, const std::vector<Value>&) { FAIL() << "a block was refused"; });
  }
  EXPECT_EQ(sizes, (std::vector<int>{4, 4, BatchInsert::kMaxRows}));
  t.commit();
  EXPECT_EQ(stored, static_cast<size_t>(id));
  EXPECT_EQ(db.scalar("select count(*) from BLOCKED"), std::to_string(id));
}
