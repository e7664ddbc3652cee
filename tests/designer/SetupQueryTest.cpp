#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "designer/SetupQuery.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::designer;
using klonar::test::TempDatabase;
using Q = SetupQuery;

namespace {

// The grids of the installation windows: the statement each selects its rows with, and the
// first row it reads from a metadata database that holds one row of each table (project 1,
// group 3): a look-up column reads the catalogue's name of the row's key.
struct GridCase {
  const char* what;
  SetupTable table;
  std::vector<Q::Column> columns;
  std::string statement;
  std::vector<std::string> sortExpressions;
  std::vector<std::string> firstRow;
};

std::vector<GridCase> gridCases() {
  return {
      {"a per-group table with a look-up among its columns",
       SetupTable::CopyFiles,
       {Q::plain("COPYFILESID"), Q::lookup(SetupTable::TypeDirInst, "TYPENAME", "TYPEDIRINSTID"),
        Q::plain("SOURCEFILENAME")},
       "select COPYFILESID, (select TYPENAME from TYPEDIRINST where TYPEDIRINST.TYPEDIRINSTID = "
       "COPYFILES.TYPEDIRINSTID) as TYPENAME, SOURCEFILENAME from COPYFILES where PROJECTID = "
       ":PROJECTID and GROUPSETUPID = :GROUPSETUPID",
       {"TYPENAME=TYPEDIRINSTID"},
       {"5", "Каталог", "C:\\work\\Help"}},
      {"a per-project table whose look-up names a wizard page",
       SetupTable::SetupDialogs,
       {Q::plain("DIAGOGSID"), Q::lookup(SetupTable::Dialogs, "DIALOGNAME", "DIAGOGSID"),
        Q::plain("PROJECTID")},
       "select DIAGOGSID, (select DIALOGNAME from DIALOGS where DIALOGS.DIAGOGSID = "
       "SETUPDIALOGS.DIAGOGSID) as DIALOGNAME, PROJECTID from SETUPDIALOGS where PROJECTID = "
       ":PROJECTID",
       {"DIALOGNAME=DIAGOGSID"},
       {"6", "Каталоги", "1"}},
      {"a catalogue: every row, no look-up",
       SetupTable::Dialogs,
       {Q::plain("DIAGOGSID"), Q::plain("DIALOGNAME")},
       "select DIAGOGSID, DIALOGNAME from DIALOGS",
       {},
       {"6", "Каталоги"}},
  };
}

}  // namespace

TEST(SetupQuery, GridsSelectTheirColumnsOverTheTablesScope) {
  TempDatabase db(shell::MetadataSchema::statements());
  db.execute({"insert into TYPEDIRINST values (2, 'Каталог', '', 'N')",
              "insert into COPYFILES values (3, 1, 5, 'C:\\work\\Help', '{INSTALLDIR}', 2)",
              "insert into COPYFILES values (3, 2, 6, 'C:\\other', '{INSTALLDIR}', 2)",
              "insert into DIALOGS values (6, 'Каталоги')",
              "insert into SETUPDIALOGS values (1, 6)"});
  auto conn = db.connect();
  for (const GridCase& c : gridCases()) {
    SCOPED_TRACE(c.what);
    const std::string statement = Q::select(c.table, c.columns);
    EXPECT_EQ(statement, c.statement);
    EXPECT_EQ(Q::sortExpressions(c.columns), c.sortExpressions);

    db::DataSet rows(*conn);
    rows.setCommandText(statement);
    SetupTables::setScope(rows, 1, 3);
    rows.open();
    ASSERT_EQ(rows.recordCount(), 1);
    std::vector<std::string> first;
    for (int f = 0; f < rows.fieldCount(); ++f)
      first.push_back(rows.field(f).asText());
    EXPECT_EQ(first, c.firstRow);
  }
}

TEST(SetupQuery, ACatalogueIsListedInTheOrderOfItsKey) {
  struct Case {
    SetupTable catalogue;
    std::string statement;
  } cases[] = {
      {SetupTable::TypeDirInst, "select * from TYPEDIRINST order by TYPEDIRINSTID"},
      {SetupTable::Modules, "select * from MODULES order by MODULEID"},
      {SetupTable::Dialogs, "select * from DIALOGS order by DIAGOGSID"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Q::catalogue(c.catalogue), c.statement);
}
