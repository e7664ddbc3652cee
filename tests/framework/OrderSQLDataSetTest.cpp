#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "framework/ColumnFilter.h"
#include "framework/QueryOrder.h"
#include "framework/ScriptedPrompter.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

GridColumn column(const char* field, SortMarker marker = SortMarker::None, int index = 0) {
  GridColumn c;
  c.fieldName = field;
  c.sortMarker = marker;
  c.sortIndex = index;
  return c;
}

GridDescription grid(std::vector<GridColumn> columns) {
  GridDescription g;
  g.columns = std::move(columns);
  return g;
}

}  // namespace

TEST(OrderSQLDataSet, BuildsTheFilterAndOrderClauses) {
  ScriptedPrompter prompter;
  QueryOrder order(prompter);
  GridDescription byAB =
      grid({column("B", SortMarker::Up, 2), column("A", SortMarker::Down, 1), column("C")});
  EXPECT_EQ(order.rewrite("select * from T", byAB, nullptr),
            "select * from T \r /*FILTER*/ Where  (1=1) \r \r  ORDER BY A, B DESC  ");
  EXPECT_EQ(order.rewrite("select * from T where X = 1", grid({column("C")}), nullptr),
            "select * from T where X = 1 \r /*FILTER*/ And (1=1) \r \r  ");
  order.GroupText = "group by A";
  order.FieldNames = {"A=upper(T.A)", "bad line"};
  GridColumn calc = column("CALC", SortMarker::Down, 3);
  calc.dataField = false;
  EXPECT_EQ(
      order.rewrite("select * from T", grid({column("A", SortMarker::Down, 1), calc}), nullptr),
      "select * from T \r /*FILTER*/ Where  (1=1) \r group by A\r  ORDER BY upper(T.A) ");
}

// The statement is cut back at the filter marker and at a trailing ORDER BY only, so names
// that hold ORDER, DESC or WHERE survive and applying again gives the same text.
TEST(OrderSQLDataSet, CutsOnlyItsOwnClausesAndIsIdempotent) {
  ScriptedPrompter prompter;
  QueryOrder order(prompter);
  GridDescription g = grid({column("DESCRIPTION", SortMarker::Down, 1)});
  struct Case {
    const char* sql;
    const char* base;
  } cases[] = {
      {"select * from ORDERS", "select * from ORDERS"},
      {"select DESCRIPTION from ORDERS order by ID desc", "select DESCRIPTION from ORDERS"},
      {"select * from T where NAME = 'order by' ORDER\r\n BY 1",
       "select * from T where NAME = 'order by'"},
      {"select * from T where ID in (select ID from U order by ID)",
       "select * from T where ID in (select ID from U order by ID)"},
      {"select * from NOWHERE \r /*FILTER*/ Where  (1=1) \r \r  ORDER BY A ",
       "select * from NOWHERE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(QueryOrder::cut(c.sql), c.base);
    std::string once = order.rewrite(c.sql, g, nullptr);
    EXPECT_EQ(order.rewrite(once, g, nullptr), once);
    EXPECT_EQ(once.rfind(c.base, 0), 0u);
  }
  EXPECT_NE(order.rewrite("select * from NOWHERE", g, nullptr).find(" Where  (1=1)"),
            std::string::npos);
}

TEST(ColumnFilter, ValuesBecomeQuotedLiterals) {
  using db::FieldType;
  struct Case {
    const char* filter;
    FieldType type;
    std::optional<std::string> condition;
  } cases[] = {
      {"", FieldType::VarChar, std::nullopt},
      {"Хлеб", FieldType::VarChar, "K = 'Хлеб'"},
      {"O'Brien", FieldType::VarChar, "K = 'O''Brien'"},
      {"x' or '1'='1", FieldType::VarChar, "K = 'x'' or ''1''=''1'"},
      {">= 5", FieldType::Integer, "K >= 5"},
      {"<>2,5", FieldType::Numeric, "K <> 2.5"},
      {"5; drop table T", FieldType::Integer, "K = '5; drop table T'"},
      {"!=abc", FieldType::VarChar, "K <> 'abc'"},
      {"Мол*", FieldType::VarChar, "K LIKE 'Мол%'"},
      {"!~%'%", FieldType::VarChar, "K NOT LIKE '%''%'"},
      {"'it''s'", FieldType::VarChar, "K = 'it''s'"},
      {"< 17.03.2005", FieldType::Timestamp, "K < '2005-03-17'"},
      {"17.03.2005 10:30", FieldType::Date, "K = '2005-03-17 10:30:00'"},
      {"NULL", FieldType::Integer, "K is null"},
      {"not null", FieldType::VarChar, "K is not null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ColumnFilter::condition("K", c.filter, c.type), c.condition);
  }
}

class OrderSQLDataSetDb : public testing::Test {
 protected:
  OrderSQLDataSetDb() {
    ds.setCommandText("select * from ORDERS where KIND = :KIND order by ID");
    ds.setParam("KIND", db::Value::integer(1));
    g = grid({column("ID"), column("NOTE", SortMarker::Up, 1)});
    g.columns[1].fieldType = db::FieldType::VarChar;
    g.dataSet = &ds;
    order.DBGridEh = &g;
  }

  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next())
      out.push_back(ds.field("ID").asText());
    return out;
  }

  test::TempDatabase db{
      {"create table ORDERS (ID integer not null primary key, KIND integer, "
       "NOTE varchar(20))",
       "insert into ORDERS values (1, 1, 'a')", "insert into ORDERS values (2, 1, 'O''Brien')",
       "insert into ORDERS values (3, 1, 'c')", "insert into ORDERS values (4, 2, 'z')"}};
  std::unique_ptr<db::Connection> conn = db.connect();
  db::DataSet ds{*conn};
  GridDescription g;
  ScriptedPrompter prompter;
  QueryOrder order{prompter};
};

TEST_F(OrderSQLDataSetDb, ReopensTheDataSetSortedAndFilteredWithItsParameters) {
  ASSERT_TRUE(order.apply());
  EXPECT_EQ(ids(), (std::vector<std::string>{"3", "1", "2"}));  // NOTE descending: c, a, O'Brien
  g.columns[1].filterText = "O'Brien";
  ASSERT_TRUE(order.apply());
  EXPECT_EQ(ids(), std::vector<std::string>{"2"});
  EXPECT_EQ(ds.param("KIND").toInt(), 1);
  g.columns[1].filterText = "";
  g.columns[0].filterText = "> 1";
  ASSERT_TRUE(order.apply(true));  // prepared only: closed, text set
  EXPECT_FALSE(ds.isActive());
  ds.open();
  EXPECT_EQ(ids(), (std::vector<std::string>{"3", "2"}));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OrderSQLDataSetDb, ReportsAMissingGridAndARejectedStatement) {
  g.columns[0].fieldName = "NO_SUCH";
  g.columns[0].filterText = "1";
  EXPECT_FALSE(order.apply());
  EXPECT_FALSE(ds.isActive());
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].rfind("error: DatabaseError: ", 0), 0u) << prompter.shown()[0];
  EXPECT_NE(prompter.shown()[0].find("NO_SUCH"), std::string::npos);
  order.DBGridEh = nullptr;
  EXPECT_FALSE(order.apply());
  EXPECT_EQ(prompter.shown().back(), "error: Не указано свойство DBGridEh!");
}
