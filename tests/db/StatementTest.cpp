#include <gtest/gtest.h>

#include "base/Text.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::db;
using klonar::test::TempDatabase;

namespace {

std::string bigBlob() {
  std::string b;
  for (int i = 0; i < 70000 * 2; ++i)
    b += static_cast<char>(i % 256);
  return b;
}

}  // namespace

// Every column type of a dialect-3 database goes in through parameters and comes back
// unchanged, NULLs included.
TEST(Statement, EveryTypeRoundTripsInDialect3) {
  TempDatabase db({"create table ALLTYPES (ID integer not null primary key, S smallint, "
                   "I integer, B bigint, F float, D double precision, N numeric(15,2), "
                   "N2 numeric(4,1), DC decimal(18,4), C char(5), V varchar(20), DT date, "
                   "TM time, TS timestamp, TB blob sub_type 1, BB blob sub_type 0, BL boolean)"},
                  3);
  auto c = db.connect();
  Statement ins(*c);
  ins.prepare(
      "insert into ALLTYPES values (:ID, :S, :I, :B, :F, :D, :N, :N2, :DC, :C, :V, :DT, "
      ":TM, :TS, :TB, :BB, :BL)");
  const std::string blob = bigBlob();
  const std::vector<Value> values = {
      Value::integer(1),
      Value::integer(-32768),
      Value::integer(2147483647),
      Value::integer(9223372036854775807LL),
      Value::real(1.5),
      Value::real(-2.25e100),
      Value::integer(1234567890123, -2),
      Value::integer(-999, -1),
      Value::integer(12345678901234, -4),
      Value::text("Ёжик"),
      Value::text("Привет, мир"),
      Value::date(DateTime::fromCivil(2005, 3, 17)),
      Value::time(DateTime(0, (13 * 3600 + 45 * 60 + 10) * DateTime::kTicksPerSecond + 1234)),
      Value::timestamp(DateTime::fromCivil(1899, 12, 30, 23, 59, 59)),
      Value::text("Длинный текст"),
      Value::blob(blob, Encoding::Binary),
      Value::boolean(true),
  };
  for (size_t i = 0; i < values.size(); ++i)
    ins.setParam(static_cast<int>(i), values[i]);
  ins.execute();
  ins.clearParams();
  ins.setParam("ID", Value::integer(2));
  ins.execute();

  Statement sel(*c);
  sel.prepare("select * from ALLTYPES order by ID");
  sel.execute();
  ASSERT_TRUE(sel.fetch());
  EXPECT_EQ(sel.value("S").toInt(), -32768);
  EXPECT_EQ(sel.value("I").toInt(), 2147483647);
  EXPECT_EQ(sel.value("B").toInt(), 9223372036854775807LL);
  EXPECT_EQ(sel.value("F").toDouble(), 1.5);
  EXPECT_EQ(sel.value("D").toDouble(), -2.25e100);
  EXPECT_EQ(sel.value("N"), Value::integer(1234567890123, -2));
  EXPECT_EQ(sel.value("N").text(), "12345678901.23");
  EXPECT_EQ(sel.value("N2").text(), "-99.9");
  EXPECT_EQ(sel.value("DC").text(), "1234567890.1234");
  EXPECT_EQ(sel.value("C").text(), "Ёжик ");  // CHAR keeps its padding
  EXPECT_EQ(sel.value("V").text(), "Привет, мир");
  EXPECT_EQ(sel.value("DT").kind(), Value::Kind::Date);
  EXPECT_EQ(sel.value("DT").text(), "17.03.2005");
  EXPECT_EQ(sel.value("TM").toDateTime().ticks(),
            (13 * 3600 + 45 * 60 + 10) * DateTime::kTicksPerSecond + 1234);
  EXPECT_EQ(sel.value("TS").text(), "30.12.1899 23:59:59");
  EXPECT_EQ(sel.value("TB").text(), "Длинный текст");
  EXPECT_EQ(sel.value("BB").raw(), blob);
  EXPECT_EQ(sel.value("BB").encoding(), Encoding::Binary);
  EXPECT_TRUE(sel.value("BL").toBool());
  EXPECT_EQ(sel.column(sel.columnIndex("N")).type, FieldType::Numeric);
  EXPECT_EQ(sel.column(sel.columnIndex("V")).size, 20);
  EXPECT_TRUE(sel.column(sel.columnIndex("ID")).required);
  ASSERT_TRUE(sel.fetch());
  for (int i = 1; i < sel.columnCount(); ++i)
    EXPECT_TRUE(sel.value(i).isNull()) << i;
  EXPECT_FALSE(sel.fetch());
}

TEST(Statement, DialectOneKeepsItsOwnTypesAndReadsDoubleQuotesAsStrings) {
  TempDatabase db({"create table T (N numeric(15,2), D date)"}, 1);
  auto c = db.connect();
  Statement ins(*c);
  ins.prepare("insert into T values (:N, :D)");
  ins.setParam("N", Value::text("1234.56"));
  ins.setParam("D", Value::text("17.03.2005"));
  ins.execute();
  Statement sel(*c);
  sel.prepare("select N, D, \"X\" from T");
  sel.execute();
  ASSERT_TRUE(sel.fetch());
  EXPECT_EQ(sel.value(0).text(), "1234.56");
  EXPECT_EQ(sel.column(1).type, FieldType::Timestamp);  // DATE is a timestamp in dialect 1
  EXPECT_EQ(sel.value(1).text(), "17.03.2005");
  EXPECT_EQ(sel.value(2).text(), "X");
}

// On a WIN1251 connection the text is handed over as UTF-8; on a NONE connection the
// bytes stay as the database holds them and still read as the same text.
TEST(Statement, CyrillicTextThroughWin1251AndNoneConnections) {
  TempDatabase db({"create table T (V varchar(30), B blob sub_type 1)"}, 1, "WIN1251");
  {
    auto c = db.connect("WIN1251");
    Statement ins(*c);
    ins.prepare("insert into T values (:V, :B)");
    ins.setParam("V", Value::text("Съешь же ещё Ёё"));
    ins.setParam("B", Value::text("Блоб"));
    ins.execute();
  }
  auto none = db.connect("NONE");
  Statement sel(*none);
  sel.prepare("select V, B from T");
  sel.execute();
  ASSERT_TRUE(sel.fetch());
  EXPECT_EQ(sel.value(0).raw(), text::toCp1251("Съешь же ещё Ёё"));
  EXPECT_EQ(sel.value(0).text(), "Съешь же ещё Ёё");
  EXPECT_EQ(sel.value(1).text(), "Блоб");
  // A raw value passes back unchanged through the same kind of connection.
  Statement ins(*none);
  ins.prepare("insert into T (V) values (?)");
  ins.setParam(0, sel.value(0));
  sel.close();
  ins.execute();
  EXPECT_EQ(db.scalar("select count(*) from T where V = 'Съешь же ещё Ёё'"), "2");
}

// Each column comes in its own character set where the connection has none: a UTF8 column's
// characters show through a NONE connection as through a UTF8 one, its CHAR padded to its
// width in characters; a WIN1251 column beside it stays Windows-1251. A value read so goes
// back into its column unchanged, and text typed as UTF-8 goes into either.
TEST(Statement, EachColumnInItsOwnCharacterSet) {
  TempDatabase db({"create table U (ID integer, C char(5) character set UTF8, "
                   "V varchar(5) character set UTF8, M blob sub_type 1 character set UTF8, "
                   "W char(3), WM blob sub_type 1)"},
                  1, "WIN1251");
  db.execute({"insert into U values (1, '日本', 'Жā中', '日本語 текст', 'аб', 'Блоб')"}, "UTF8");
  for (const char* charset : {"NONE", "UTF8"}) {
    SCOPED_TRACE(charset);
    auto c = db.connect(charset);
    Statement sel(*c);
    sel.prepare("select C, V, M, W, WM from U");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.value(0).text(), "日本   ");
    EXPECT_EQ(sel.value(1).text(), "Жā中");
    EXPECT_EQ(sel.value(2).text(), "日本語 текст");
    EXPECT_EQ(sel.value(3).text(), "аб ");
    EXPECT_EQ(sel.value(4).text(), "Блоб");
    EXPECT_EQ(sel.column(0).size, 5);
    EXPECT_EQ(sel.column(0).encoding, Encoding::Utf8);
    EXPECT_EQ(sel.column(3).encoding,
              std::string(charset) == "NONE" ? Encoding::Cp1251 : Encoding::Utf8);
    std::vector<Value> row = sel.row();
    sel.close();
    Statement ins(*c);
    ins.prepare("insert into U values (2, ?, ?, ?, ?, ?)");
    for (int i = 0; i < 5; ++i)
      ins.setParam(i, row[static_cast<size_t>(i)]);
    ins.execute();
    ins.prepare("insert into U (ID, V, M, W) values (3, ?, ?, ?)");
    ins.setParam(0, Value::text("Ωμ"));
    ins.setParam(1, Value::text("Ω текст"));
    ins.setParam(2, Value::text("Жж"));
    ins.execute();
    EXPECT_EQ(db.rows("select C, V, M, W, WM from U where ID = 2", "UTF8"),
              std::vector<std::string>{"日本   |Жā中|日本語 текст|аб |Блоб"});
    EXPECT_EQ(db.rows("select V, M, W from U where ID = 3", "UTF8"),
              std::vector<std::string>{"Ωμ|Ω текст|Жж "});
    db.execute({"delete from U where ID > 1"});
  }
}

// Text for a VARCHAR parameter is stored byte for byte whatever its form on the way (empty,
// trailing blanks, the full width, Cyrillic bytes, a number's text); a value a character
// too long is refused by the server, and the statement takes the next value as before.
TEST(Statement, VarcharParametersKeepTheirBytesAndTooLongOnesAreRefused) {
  TempDatabase db({"create table T (ID integer, V varchar(4))"}, 1, "WIN1251");
  auto c = db.connect("WIN1251");
  Statement ins(*c);
  ins.prepare("insert into T values (?, ?)");
  struct Case {
    Value value;
    bool stored;
  };
  const std::vector<Case> cases = {
      {Value::text(""), true},       {Value::text("a  "), true},  {Value::text("abcd"), true},
      {Value::text("abcde"), false}, {Value::text("Ёжик"), true}, {Value::integer(125, 1), true},
      {Value::text("Ёжики"), false}, {Value::text(" "), true},
  };
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ins.setParam(0, Value::integer(static_cast<std::int64_t>(i)));
    ins.setParam(1, cases[i].value);
    if (!cases[i].stored) {
      EXPECT_THROW(ins.execute(), DatabaseError);
      continue;
    }
    ins.execute();
    expected.push_back(std::to_string(i) + "|[" + cases[i].value.text() + "]|" +
                       std::to_string(text::toCp1251(cases[i].value.text()).size()));
  }
  EXPECT_EQ(db.rows("select ID, '[' || V || ']', octet_length(V) from T order by ID", "UTF8"),
            expected);
}

TEST(Statement, NamedParameterBesideALiteralHoldingAColon) {
  TempDatabase db;
  auto c = db.connect();
  Statement st(*c);
  st.prepare("select cast(:A as varchar(5)) || ' :B ' || cast(:A as varchar(5)) from rdb$database");
  ASSERT_EQ(st.paramCount(), 2);
  st.setParam("a", Value::text("x"));
  st.execute();
  ASSERT_TRUE(st.fetch());
  EXPECT_EQ(st.value(0).text(), "x :B x");
  EXPECT_THROW(st.setParam("B", Value::text("y")), Error);
}

TEST(Statement, UnscannedTextIsSentAsItStands) {
  TempDatabase db;
  auto c = db.connect();
  c->execute(
      "create procedure P (A integer) returns (B integer) as begin B = :A * 2; suspend; end");
  Statement st(*c);
  st.prepare("select B from P(21)", ParamStyle::Unscanned);
  st.execute();
  ASSERT_TRUE(st.fetch());
  EXPECT_EQ(st.value(0).toInt(), 42);
}

TEST(Statement, ServerErrorsCarryTheWholeMessage) {
  TempDatabase db;
  auto c = db.connect();
  Statement st(*c);
  try {
    st.prepare("select * from NO_SUCH_TABLE");
    FAIL() << "prepared";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.kind(), "DatabaseError");
    EXPECT_NE(e.message().find("Table unknown"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("NO_SUCH_TABLE"), std::string::npos) << e.message();
    EXPECT_EQ(e.text(), "DatabaseError: " + e.message() + ".");
  }
}

TEST(Statement, AQueryOnAClosedConnectionReopensIt) {
  TempDatabase db({"create table T (X integer)"});
  auto c = db.connect();
  Statement st(*c);
  st.prepare("insert into T values (1)");
  st.execute();
  c->close();
  EXPECT_FALSE(c->isOpen());
  st.execute();  // prepares again on the reopened connection
  EXPECT_TRUE(c->isOpen());
  EXPECT_EQ(db.scalar("select count(*) from T"), "2");
}

// A rejected statement inside a caller's transaction is undone on its own; the rows
// before and after it stay.
TEST(Statement, ARejectedRowLeavesTheTransactionUsable) {
  TempDatabase db({"create table T (ID integer not null primary key)"});
  auto c = db.connect();
  Transaction tr(*c);
  Statement ins(*c, tr);
  ins.prepare("insert into T values (:ID)");
  for (int id : {1, 2, 2, 3}) {
    ins.setParam("ID", Value::integer(id));
    try {
      ins.execute();
    } catch (const DatabaseError& e) {
      EXPECT_NE(e.message().find("PRIMARY or UNIQUE KEY"), std::string::npos);
    }
  }
  tr.commit();
  EXPECT_EQ(db.scalar("select count(*) from T"), "3");
}

// A read-only transaction reads but the server refuses every change made through it.
TEST(Statement, AReadOnlyTransactionRefusesChanges) {
  TempDatabase db({"create table T (ID integer not null primary key)", "insert into T values (1)"});
  auto c = db.connect();
  Transaction tr(*c, Transaction::Access::ReadOnly);
  Statement sel(*c, tr);
  sel.prepare("select count(*) from T");
  sel.execute();
  ASSERT_TRUE(sel.fetch());
  EXPECT_EQ(sel.value(0).toInt(), 1);
  sel.close();
  Statement ins(*c, tr);
  ins.prepare("insert into T values (2)");
  EXPECT_THROW(ins.execute(), DatabaseError);
  tr.commit();
  EXPECT_EQ(db.scalar("select count(*) from T"), "1");
}

TEST(Connection, CreatingOverAnExistingDatabaseFails) {
  TempDatabase db;
  EXPECT_THROW(Connection::createDatabase(db.params(), "WIN1251"), DatabaseError);
}

TEST(Connection, ACyrillicUserNameConnects) {
  TempDatabase db;
  ConnectionParams p = db.params();
  p.user = "Иван";
  Connection c(p);
  c.open();
  Statement st(c);
  st.prepare("select current_user from rdb$database");
  st.execute();
  ASSERT_TRUE(st.fetch());
  EXPECT_EQ(text::trim(st.value(0).text()), "Иван");
}
