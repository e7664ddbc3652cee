#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "db/DatabaseError.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::db;
using klonar::test::TempDatabase;

namespace {

TempDatabase goods() {
  return TempDatabase(
      {"create table GOODS (ID integer not null primary key, NAME varchar(20), "
       "NOTE blob sub_type 1)",
       "insert into GOODS values (1, 'Хлеб', null)",
       "insert into GOODS values (2, 'Молоко', 'свежее')",
       "insert into GOODS values (3, 'Сыр', null)"});
}

struct Recorder : DataSetObserver {
  std::vector<std::string> events;
  void dataSetChanged(DataSet&) override { events.push_back("changed"); }
  void rowChanged(DataSet&, int r) override { events.push_back("row " + std::to_string(r)); }
  void rowInserted(DataSet&, int r) override { events.push_back("inserted " + std::to_string(r)); }
  void rowRemoved(DataSet&, int r) override { events.push_back("removed " + std::to_string(r)); }
  void cursorMoved(DataSet&, int r) override { events.push_back("cursor " + std::to_string(r)); }
};

}  // namespace

TEST(DataSet, CursorMarks) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  EXPECT_EQ(ds.recNo(), 1);
  ds.prior();  // at the beginning mark: stays
  EXPECT_TRUE(ds.bof());
  EXPECT_EQ(ds.field("ID").asInt(), 1);
  ds.next();
  EXPECT_FALSE(ds.bof());
  ds.next();
  EXPECT_EQ(ds.field("id").asInt(), 3);
  EXPECT_FALSE(ds.eof());
  ds.next();  // no row follows: the end mark, still on the last row
  EXPECT_TRUE(ds.eof());
  EXPECT_EQ(ds.field("ID").asInt(), 3);
  ds.first();
  EXPECT_TRUE(ds.bof());
  ds.last();
  EXPECT_TRUE(ds.eof());
  EXPECT_EQ(ds.recNo(), 3);
  // Walking to the end visits every row once.
  int visited = 0;
  for (ds.first(); !ds.eof(); ds.next())
    ++visited;
  EXPECT_EQ(visited, 3);
}

TEST(DataSet, EmptyDataSetHasBothMarks) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS where ID < 0");
  ds.open();
  EXPECT_TRUE(ds.bof());
  EXPECT_TRUE(ds.eof());
  EXPECT_EQ(ds.recNo(), 0);
  EXPECT_TRUE(ds.field("NAME").isNull());
  EXPECT_EQ(ds.fieldNames(), (std::vector<std::string>{"ID", "NAME", "NOTE"}));
}

TEST(DataSet, LocateByValueIgnoringCaseOrByPrefix) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  EXPECT_TRUE(ds.locate("ID", Value::integer(2)));
  EXPECT_EQ(ds.field("NAME").asText(), "Молоко");
  EXPECT_FALSE(ds.locate("NAME", Value::text("сыр")));
  EXPECT_TRUE(ds.locate("NAME", Value::text("сыр"), {.caseInsensitive = true}));
  EXPECT_EQ(ds.field("ID").asInt(), 3);
  EXPECT_TRUE(ds.locate("name", Value::text("Хл"), {.partialKey = true}));
  EXPECT_EQ(ds.recNo(), 1);
  EXPECT_TRUE(ds.locate("ID", Value::text("3")));
  EXPECT_FALSE(ds.locate("ID", Value::integer(9)));
  EXPECT_EQ(ds.recNo(), 3);  // a failed locate does not move
}

TEST(DataSet, PostsAndDeletesAreAppliedByTheTablesKey) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS where ID > :MINID order by ID");
  ds.setParam("MINID", Value::integer(0));
  ds.afterPost = [](DataSet& d) { applyAfterChange(d); };
  ds.afterDelete = [](DataSet& d) { applyAfterChange(d); };
  ds.open();
  EXPECT_EQ(ds.keyFields(), std::vector<std::string>{"ID"});

  ds.locate("ID", Value::integer(2));
  ds.edit();
  ds.field("NAME").setText("Кефир");
  ds.post();
  ds.append();
  ds.field("ID").setInt(4);
  ds.field("NAME").setText("Очень длинное название товара");  // cut to 20 characters
  ds.field("NOTE").setText("новый");
  ds.post();
  ds.first();
  ds.remove();
  EXPECT_FALSE(ds.hasPendingChanges());

  EXPECT_EQ(db.scalar("select NAME from GOODS where ID = 2"), "Кефир");
  EXPECT_EQ(db.scalar("select NAME from GOODS where ID = 4"), "Очень длинное назван");
  EXPECT_EQ(db.scalar("select NOTE from GOODS where ID = 4"), "новый");
  EXPECT_EQ(db.scalar("select count(*) from GOODS where ID = 1"), "0");
  ds.refresh();
  EXPECT_EQ(ds.recordCount(), 3);
}

// A change the server refuses: the reconcile hook hears the server's message, every
// pending change of the dataset is rolled back and Abort ends the caller.
TEST(DataSet, ARejectedPostRollsBackEveryPendingChange) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  std::vector<std::string> reported;
  ds.onReconcileError = [&](DataSet&, const Error& e) { reported.push_back(e.text()); };
  ds.open();
  ds.edit();
  ds.field("NAME").setText("Батон");
  ds.post();  // pending: not applied yet
  ds.append();
  ds.field("ID").setInt(2);  // the key is taken
  ds.field("NAME").setText("Дубль");
  ds.afterPost = [](DataSet& d) { applyAfterChange(d); };
  EXPECT_THROW(ds.post(), Abort);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("DatabaseError: "), std::string::npos);
  EXPECT_NE(reported[0].find("PRIMARY or UNIQUE KEY"), std::string::npos) << reported[0];
  EXPECT_EQ(ds.recordCount(), 3);
  ds.first();
  EXPECT_EQ(ds.field("NAME").asText(), "Хлеб");
  EXPECT_FALSE(ds.hasPendingChanges());
  EXPECT_EQ(db.scalar("select NAME from GOODS where ID = 1"), "Хлеб");
}

TEST(DataSet, CancelAndCancelUpdatesRestoreRows) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  ds.insert();
  ds.cancel();
  EXPECT_EQ(ds.recordCount(), 3);
  ds.edit();
  ds.field("NAME").setText("x");
  ds.cancel();
  EXPECT_EQ(ds.field("NAME").asText(), "Хлеб");
  ds.remove();
  ds.edit();
  ds.field("NAME").setText("y");
  ds.post();
  EXPECT_EQ(ds.field("NAME").oldValue().text(), "Молоко");
  ds.cancelUpdates();
  EXPECT_EQ(ds.recordCount(), 3);
  ds.first();
  EXPECT_EQ(ds.field("NAME").asText(), "Хлеб");
  ds.next();
  EXPECT_EQ(ds.field("NAME").asText(), "Молоко");
}

TEST(DataSet, DeletingTheLastRowSetsTheEndMark) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  ds.setRecNo(2);
  ds.remove();
  EXPECT_FALSE(ds.eof());
  EXPECT_EQ(ds.field("ID").asInt(), 3);  // the row that followed
  ds.remove();
  EXPECT_TRUE(ds.eof());
  EXPECT_EQ(ds.field("ID").asInt(), 1);
}

TEST(DataSet, HooksRequiredFieldsAndFieldChange) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  ds.onNewRecord = [](DataSet& d) { d.field("NAME").setText("новый"); };
  ds.field("NAME").onChange = [](Field& f) {
    if (Field* note = f.dataSet().findField("NOTE")) note->setText("Proc" + f.asText());
  };
  ds.append();
  EXPECT_EQ(ds.field("NOTE").asText(), "Procновый");
  EXPECT_THROW(ds.post(), Error);  // ID is required
  std::string reported;
  ds.onPostError = [&](DataSet&, const Error& e) { reported = e.message(); };
  EXPECT_THROW(ds.post(), Abort);
  EXPECT_EQ(reported, "Поле 'ID' должно иметь значение");
  ds.cancel();
  ds.setReadOnly(true);
  EXPECT_THROW(ds.edit(), Error);
}

TEST(DataSet, ObserversFollowRowsUnlessControlsAreDisabled) {
  auto db = goods();
  auto c = db.connect();
  DataSet ds(*c);
  Recorder rec;
  ds.addObserver(&rec);
  ds.setCommandText("select * from GOODS order by ID");
  ds.open();
  ds.next();
  ds.disableControls();
  ds.last();
  ds.enableControls();
  ds.append();
  ds.cancel();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"changed", "cursor 1", "changed", "cursor 2",
                                                  "inserted 3", "removed 3"}));
  ds.removeObserver(&rec);
}

TEST(DataSet, InMemoryTable) {
  DataSet ds;
  ds.addField(ColumnInfo{.name = "NAME", .type = FieldType::VarChar, .size = 5});
  ds.addField(ColumnInfo{.name = "N", .type = FieldType::Integer});
  ds.createDataSet();
  ds.append();
  ds.field("NAME").setText("Длинное");
  ds.field("N").setInt(7);
  ds.post();
  EXPECT_EQ(ds.field("NAME").asText(), "Длинн");
  EXPECT_EQ(ds.recordCount(), 1);
  EXPECT_THROW(applyAfterChange(ds), Error);
}

TEST(DataSet, KeepsParametersAcrossNewCommandText) {
  DataSet ds;
  ds.setCommandText("select * from TABLES where PROJECTID=:PROJECTID order by SORTTBL");
  ds.setParam("PROJECTID", Value::integer(5));
  ds.setCommandText("select * from TABLES where PROJECTID=:PROJECTID /*FILTER*/ Where (1=1)");
  EXPECT_EQ(ds.param("projectid").toInt(), 5);
  EXPECT_EQ(ds.updateTable(), "TABLES");
}
