#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Error.h"
#include "shell/CatalogueColumns.h"

using namespace klonar;
using klonar::framework::Answer;
using klonar::test::GenFixture;

namespace {

class Catalogue : public GenFixture {
 protected:
  std::vector<std::string> sortOrder() {
    return rows(meta, "select TABLEID || ':' || SORTTBL from TABLES order by TABLEID");
  }
};

}  // namespace

// New rows are numbered from the maxima of their whole tables; a catalogue row takes the
// SORTTBL of the row that was current; PROCGENNAME follows GENNAME.
TEST_F(Catalogue, NewRowsFollowTheNumberingRules) {
  gen = std::make_unique<generation::GenDB>(*cnKlonar, services);
  gen->open();
  db::DataSet& p = gen->projects();
  p.append();
  p["NAMEPROJECT"].setText("Первый");
  p.post();
  EXPECT_EQ(gen->currentProjectId(), 1);
  gen->projectChanged();

  db::DataSet& t = gen->catalogue();
  t.append();
  EXPECT_EQ(t["TABLEID"].asInt(), 1);
  EXPECT_EQ(t["SORTTBL"].asInt(), 0);
  EXPECT_EQ(t["ISISPOLZ"].asText() + t["ISUPDATEDATA"].asText() + t["ISMYDATA"].asText() +
                t["ISCLEARING"].asText() + t["GENTRIGGERKEY"].asText() +
                t["GENLOGTRIGGERS"].asText(),
            "YYYYNN");
  t["TABLENAME"].setText("GOODS");
  t["SORTTBL"].setInt(5);
  t["GENNAME"].setText("GEN_GOODS");
  EXPECT_EQ(t["PROCGENNAME"].asText(), "ProcGEN_GOODS");
  t["GENNAME"].setNull();
  EXPECT_EQ(t["PROCGENNAME"].asText(), "Proc");
  t.post();
  t.append();  // takes the SORTTBL of the row that was current, not one more
  t["TABLENAME"].setText("KINDS");
  t.append();
  t["TABLENAME"].setText("UNITS");
  t.post();
  EXPECT_EQ(rows(meta, "select TABLEID, SORTTBL, PROJECTID, PROCGENNAME from TABLES order by 1"),
            (std::vector<std::string>{"1|5|1|Proc", "2|5|1|<null>", "3|5|1|<null>"}));

  db::DataSet& f = gen->filters();
  for (int row : {1, 2}) {
    t.locate("TABLEID", db::Value::integer(row));
    for (int i = 0; i < 2; ++i) {
      f.append();
      f["FILTERTABLE"].setText("where 1=1");
      f.post();
    }
  }
  EXPECT_EQ(rows(meta, "select TABLEID, TABLEFILTERID from TABLESFILTERS order by 1, 2"),
            (std::vector<std::string>{"1|1", "1|2", "2|1", "2|2"}));

  db::DataSet& s = gen->scripts();
  s.append();
  s.post();
  EXPECT_EQ(rows(meta,
                 "select SCRIPTFILEID, PROJECTID, ISISPOLZ, SCRIPTORDERID, BEFORECOPY "
                 "from SCRIPTFILES"),
            std::vector<std::string>{"1|1|Y|1|N"});
}

// The catalogue's schema, the values a new row starts with and the columns the flag commands
// set all follow the column table: its columns are those of TABLES in its order (NOT NULL
// where it says so), a new row starts with each initial text, and a column is set over all
// rows exactly when the table calls it a flag.
TEST_F(Catalogue, SchemaNewRowsAndFlagsFollowTheColumnTable) {
  using shell::CatalogueColumns;
  std::vector<std::string> expected;
  for (const CatalogueColumns::Column& c : CatalogueColumns::all())
    expected.push_back(std::string(c.field) +
                       (std::string_view(c.type).ends_with("NOT NULL") ? "|1" : "|<null>"));
  EXPECT_EQ(rows(meta,
                 "select trim(rdb$field_name), rdb$null_flag from rdb$relation_fields "
                 "where rdb$relation_name = 'TABLES' order by rdb$field_position"),
            expected);

  addProject(1);
  addTable(1, 1, "A");
  open();
  db::DataSet& t = gen->catalogue();
  t.append();
  for (const CatalogueColumns::Column& c : CatalogueColumns::all())
    if (c.initial) EXPECT_EQ(t[c.field].asText(), c.initial) << c.field;
  t["TABLENAME"].setText("B");
  t.post();

  for (const CatalogueColumns::Column& c : CatalogueColumns::all()) {
    std::vector<std::string> before = rows(meta, "select * from TABLES order by TABLEID");
    gen->setColumnFlagAll(t, c.field, "Z");
    std::string set = "select count(*) from TABLES where " + std::string(c.field) + " = 'Z'";
    if (c.flag) {
      EXPECT_EQ(rows(meta, set), std::vector<std::string>{"2"}) << c.field;
    } else {
      EXPECT_EQ(rows(meta, "select * from TABLES order by TABLEID"), before) << c.field;
    }
  }
}

// Catalogue numbers run over all projects: a row of a project without rows follows the
// largest TABLEID of the others.
TEST_F(Catalogue, TableNumbersRunOverAllProjects) {
  addProject(1);
  addProject(2);
  addTable(40, 1, "A", "", "Y", "", "N", "N", 1);
  open();
  ASSERT_TRUE(gen->selectProject(2));
  gen->catalogue().append();
  gen->catalogue().post();
  EXPECT_EQ(rows(meta, "select TABLEID, PROJECTID from TABLES where PROJECTID = 2"),
            std::vector<std::string>{"41|2"});
}

// moveTableUp/Down swap the SORTTBL of neighbours; at the beginning or end mark, and on the
// first or last row, nothing changes.
TEST_F(Catalogue, MovesSwapSortNumbersWithinTheMarks) {
  addProject(1);
  addTable(1, 10, "A");
  addTable(2, 20, "B");
  addTable(3, 30, "C");
  open();
  db::DataSet& t = gen->catalogue();
  gen->moveTableUp();  // right after opening: at the beginning mark
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:10", "2:20", "3:30"}));
  t.next();
  gen->moveTableUp();
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:20", "2:10", "3:30"}));
  EXPECT_EQ(t["TABLEID"].asInt(), 2);
  t.setRecNo(1);
  gen->moveTableUp();  // first row: gets its own value back
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:20", "2:10", "3:30"}));
  t.setRecNo(3);
  gen->moveTableDown();  // last row
  t.last();
  gen->moveTableDown();  // end mark
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:20", "2:10", "3:30"}));
  t.setRecNo(2);
  gen->moveTableDown();
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:20", "2:30", "3:10"}));
}

// Flags over all rows: "Отметить"/"Убрать", "И=Обн" (a null source flag stays null) and a
// check-box column of the focus cell; the cursor ends where each command says.
TEST_F(Catalogue, SetsFlagsOverAllRows) {
  addProject(1);
  addTable(1, 1, "A", "", "N");
  addTable(2, 2, "B", "", "y");
  addTable(3, 3, "C", "", "Y");
  meta.execute({"update TABLES set ISUPDATEDATA = 'Y' where TABLEID = 1",
                "update TABLES set ISUPDATEDATA = null where TABLEID = 2"});
  open();
  db::DataSet& t = gen->catalogue();
  gen->setUsedFlagAll("Y");
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(rows(meta, "select ISISPOLZ from TABLES order by 1"),
            (std::vector<std::string>{"Y", "Y", "Y"}));
  gen->copyFlagToUsed("ISUPDATEDATA");
  EXPECT_EQ(t.recNo(), 1);
  EXPECT_EQ(rows(meta, "select TABLEID, ISISPOLZ from TABLES order by 1"),
            (std::vector<std::string>{"1|Y", "2|<null>", "3|<null>"}));

  t.setRecNo(2);
  gen->setColumnFlagAll(t, "GENTRIGGERKEY", "Y");
  EXPECT_EQ(t["TABLEID"].asInt(), 2);
  gen->setColumnFlagAll(t, "TABLENAME", "Y");  // not a check-box column
  gen->setColumnFlagAll(t, "", "Y");
  EXPECT_EQ(rows(meta, "select GENTRIGGERKEY || TABLENAME from TABLES order by TABLEID"),
            (std::vector<std::string>{"YA", "YB", "YC"}));
}

// The catalogue against the old database's tables: names match ignoring case, missing
// tables are appended, each row the old database lacks is asked about; Cancel stops the
// questions and keeps what was done; the recipient is disconnected at the end.
TEST_F(Catalogue, SyncTableNamesAppendsAndAsks) {
  oldDb.execute({"create table GOODS (ID integer)", "create table KINDS (ID integer)"});
  addProject(1);
  addTable(1, 7, "goods");
  addTable(2, 8, "GONE1");
  addTable(3, 9, "GONE2");
  addTable(4, 9, "GONE3");
  open();
  prompter.queueAnswer(Answer::Yes);
  prompter.queueAnswer(Answer::No);
  prompter.queueAnswer(Answer::Cancel);
  gen->syncTableNames();
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{
                "yesnocancel: Таблицы GONE1 нет в новой базе данных. Удалить её ?",
                "yesnocancel: Таблицы GONE2 нет в новой базе данных. Удалить её ?",
                "yesnocancel: Таблицы GONE3 нет в новой базе данных. Удалить её ?"}));
  EXPECT_EQ(prompter.titles().front(), "Удаление");
  EXPECT_EQ(rows(meta, "select TABLENAME, SORTTBL from TABLES order by TABLEID"),
            (std::vector<std::string>{"goods|7", "GONE2|9", "GONE3|9", "KINDS|7"}));
  EXPECT_EQ(lines().back(), "Получатель отсоединён.");
  EXPECT_EQ(gen->labels().tables, "Количество таблиц: 4");
  EXPECT_EQ(gen->labels().projects, "Количество проектов: 1");
}

// A change the metadata database refuses is reported, rolled back and ends silently.
TEST_F(Catalogue, ARefusedPostIsReportedAndRolledBack) {
  addProject(1);
  addTable(1, 1, "A");
  open();
  db::DataSet& t = gen->catalogue();
  t.edit();
  t["TABLENAME"].setText(std::string(300, 'x'));  // cut to the field's size: accepted
  t.post();
  t.append();
  t["TABLEID"].setInt(1);  // taken
  EXPECT_THROW(t.post(), Abort);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_NE(prompter.shown()[0].find("PRIMARY or UNIQUE KEY"), std::string::npos);
  EXPECT_EQ(t.recordCount(), 1);
}

// The catalogue's order is its grid's marking, kept when another project becomes current,
// and it is the order the run walks.
TEST_F(Catalogue, OrderFollowsTheGridMarkingAcrossProjects) {
  addProject(1);
  addProject(2);
  addTable(1, 0, "B");
  addTable(2, 1, "A");
  addTable(3, 2, "C");
  open();
  auto names = [this] {
    std::string out;
    db::DataSet& t = gen->catalogue();
    for (t.first(); !t.eof(); t.next())
      out += t["TABLENAME"].asText();
    return out;
  };
  EXPECT_EQ(names(), "BAC");
  framework::GridColumn& c = gen->catalogueOrder().DBGridEh->columns[0];
  c.fieldName = "TABLENAME";
  c.sortMarker = framework::SortMarker::Up;
  ASSERT_TRUE(gen->catalogueOrder().apply());
  EXPECT_EQ(names(), "CBA");
  ASSERT_TRUE(gen->selectProject(2));
  EXPECT_EQ(names(), "");
  ASSERT_TRUE(gen->selectProject(1));
  EXPECT_EQ(names(), "CBA");
}

// A project being inserted is current at once: its catalogue is empty and a catalogue row
// made meanwhile belongs to it; a cancelled insert gives the cursor's project back.
TEST_F(Catalogue, AnInsertedProjectIsCurrentAtOnce) {
  addProject(1);
  addTable(1, 0, "A");
  open();
  db::DataSet& p = gen->projects();
  p.append();
  EXPECT_EQ(gen->currentProjectId(), 2);
  EXPECT_EQ(gen->catalogue().recordCount(), 0);
  EXPECT_EQ(gen->labels().tables, "Количество таблиц: 0");
  p.cancel();
  EXPECT_EQ(gen->currentProjectId(), 1);
  EXPECT_EQ(gen->catalogue().recordCount(), 1);

  p.append();
  p.post();
  db::DataSet& t = gen->catalogue();
  t.append();
  t["TABLENAME"].setText("B");
  t.post();
  EXPECT_EQ(rows(meta, "select PROJECTID || ':' || TABLENAME from TABLES order by TABLEID"),
            (std::vector<std::string>{"1:A", "2:B"}));
}
