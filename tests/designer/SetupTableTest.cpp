#include <gtest/gtest.h>

#include "base/Error.h"
#include "db/DataSet.h"
#include "designer/SetupTable.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::designer;
using klonar::test::TempDatabase;

namespace {

class SetupTableTest : public ::testing::Test {
 protected:
  SetupTableTest() : db(shell::MetadataSchema::statements()), conn(db.connect()) {}

  // A dataset over a table with its rules, scoped to project 1, group 3, module 4.
  std::unique_ptr<db::DataSet> open(SetupTable table, SetupRowSources sources = {}) {
    auto ds = std::make_unique<db::DataSet>(*conn);
    if (!sources.selectedProject) sources.selectedProject = [] { return 1; };
    SetupTables::attach(*ds, table, sources);
    SetupTables::setScope(*ds, 1, 3, 4);
    ds->open();
    return ds;
  }
  std::unique_ptr<db::DataSet> groupList(int project, int group) {
    db.execute({"insert into GROUPSETUP values (" + std::to_string(group) + ", " +
                std::to_string(project) + ", 'g', 'N', 'N')"});
    auto ds = std::make_unique<db::DataSet>(*conn);
    ds->setCommandText("select * from GROUPSETUP where GROUPSETUPID = " + std::to_string(group));
    ds->open();
    return ds;
  }
  std::string count(const std::string& where) { return db.scalar("select count(*) from " + where); }

  TempDatabase db;
  std::unique_ptr<db::Connection> conn;
};

}  // namespace

TEST_F(SetupTableTest, NewNumbersAreTheMaximumOfTheirRangePlusOne) {
  auto groups = open(SetupTable::GroupSetup);
  groups->append();
  EXPECT_EQ(groups->field("GROUPSETUPID").asInt(), 1);  // the first group of a project
  groups->post();
  db.execute({"insert into GROUPSETUP (GROUPSETUPID, PROJECTID) values (2, 1)",
              "insert into GROUPSETUP (GROUPSETUPID, PROJECTID) values (5, 1)",
              "insert into GROUPSETUP (GROUPSETUPID, PROJECTID) values (9, 2)"});
  groups->append();
  EXPECT_EQ(groups->field("GROUPSETUPID").asInt(), 6);
  groups->cancel();

  db.execute({"insert into COPYFILES (GROUPSETUPID, PROJECTID, COPYFILESID) values (3, 1, 4)",
              "insert into COPYFILES (GROUPSETUPID, PROJECTID, COPYFILESID) values (2, 1, 8)",
              "insert into COPYFILES (GROUPSETUPID, PROJECTID, COPYFILESID) values (3, 2, 9)",
              "insert into SETSMODULS values (7, 1, 11)",
              "insert into FILESMODULE values (4, 2, 'a')",
              "insert into FILESMODULE values (5, 6, 'b')"});
  struct Case {
    SetupTable table;
    int project, group, module, next;
  } cases[] = {
      {SetupTable::CopyFiles, 1, 3, 0, 5},      // project and group
      {SetupTable::Shortcuts, 1, 3, 0, 1},      // an empty range
      {SetupTable::SetupModules, 1, 0, 0, 12},  // the whole table, all projects
      {SetupTable::FilesModule, 0, 0, 4, 3},    // the module
      {SetupTable::TypeDirInst, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SetupTables::tableName(c.table));
    EXPECT_EQ(SetupTables::nextNumber(*conn, c.table, c.project, c.group, c.module), c.next);
  }
  EXPECT_THROW(SetupTables::nextNumber(*conn, SetupTable::FoldersMenu, 1), Error);
}

TEST_F(SetupTableTest, NewRowsGetTheirDefaults) {
  // The group row of another project than the selected one shows where each value comes from.
  auto groups = groupList(7, 3);
  auto modules = std::make_unique<db::DataSet>(*conn);
  db.execute({"insert into MODULES (MODULEID, MODULENAME) values (4, 'Клиент')",
              "insert into TYPEDIRINST (TYPEDIRINSTID) values (2)",
              "insert into DIALOGS (DIAGOGSID) values (9)",
              "insert into PROJECT (PROJECTID, NAMEPROJECT) values (7, 'Склад')"});
  modules->setCommandText("select * from MODULES");
  modules->open();
  SetupRowSources sources{[] { return 1; }, groups.get(), modules.get()};
  struct Case {
    SetupTable table;
    std::vector<std::pair<const char*, const char*>> values;
  } cases[] = {
      {SetupTable::Project, {{"PROJECTID", "8"}}},  // numbered as the generation window does
      {SetupTable::GeneralInfo, {{"PROJECTID", "1"}}},
      {SetupTable::GroupSetup,
       {{"GROUPSETUPID", "1"}, {"PROJECTID", "1"}, {"TYPYCALSETUP", "N"}, {"MINIMALSETUP", "N"}}},
      {SetupTable::CopyFiles, {{"COPYFILESID", "1"}, {"GROUPSETUPID", "3"}, {"PROJECTID", "7"}}},
      {SetupTable::Shortcuts, {{"SHUTCUTID", "1"}, {"GROUPSETUPID", "3"}, {"PROJECTID", "7"}}},
      {SetupTable::IniFiles, {{"INIFILESID", "1"}, {"GROUPSETUPID", "3"}, {"PROJECTID", "7"}}},
      {SetupTable::FoldersMenu, {{"GROUPSETUPID", "3"}, {"PROJECTID", "7"}}},
      {SetupTable::DirectoryInst, {{"PROJECTID", "7"}}},
      {SetupTable::TypeDirInst, {{"TYPEDIRINSTID", "3"}, {"ISFILE", "Y"}}},
      {SetupTable::Modules, {{"MODULEID", "5"}}},
      {SetupTable::Dialogs, {{"DIAGOGSID", "10"}}},
      {SetupTable::FilesModule, {{"FILESMODULEID", "1"}, {"MODULEID", "4"}}},
      {SetupTable::SetupModules, {{"MODUL_ID", "1"}, {"PROJECTID", "1"}}},
      {SetupTable::SetupDialogs, {{"PROJECTID", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SetupTables::tableName(c.table));
    auto ds = open(c.table, sources);
    ds->append();
    for (auto [field, value] : c.values)
      EXPECT_EQ(ds->field(field).asText(), value) << field;
    ds->cancel();
  }

  // Without any group the per-group lists take no row; the directory variables then
  // belong to the selected project.
  auto none = std::make_unique<db::DataSet>(*conn);
  none->setCommandText("select * from GROUPSETUP where 1 = 0");
  none->open();
  sources.group = none.get();
  for (SetupTable t : {SetupTable::CopyFiles, SetupTable::FoldersMenu, SetupTable::Shortcuts,
                       SetupTable::IniFiles}) {
    SCOPED_TRACE(SetupTables::tableName(t));
    auto ds = open(t, sources);
    try {
      ds->append();
      FAIL() << "a row without a group";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "Не выбрана группа установки");
    }
    EXPECT_EQ(ds->recordCount(), 0);
  }
  auto dirs = open(SetupTable::DirectoryInst, sources);
  dirs->append();
  EXPECT_EQ(dirs->field("PROJECTID").asInt(), 1);
}

// Every post and delete reaches the database at once; only some tables read their rows
// again after a post, which shows in a row another user added meanwhile.
TEST_F(SetupTableTest, ChangesAreAppliedAtOnceAndSomeTablesReadAgain) {
  auto groups = groupList(1, 3);
  db.execute({"insert into MODULES (MODULEID, MODULENAME) values (4, 'm')"});
  auto modules = std::make_unique<db::DataSet>(*conn);
  modules->setCommandText("select * from MODULES");
  modules->open();
  SetupRowSources sources{[] { return 1; }, groups.get(), modules.get()};
  struct Case {
    SetupTable table;
    const char* foreign;  // a row of the same scope, added by another connection
    bool rereads;
  } cases[] = {
      {SetupTable::GeneralInfo, nullptr, true},
      {SetupTable::DirectoryInst,
       "insert into DIRECTORYINST (VALUENAME, PROJECTID) values ('{OTHER}', 1)", true},
      {SetupTable::TypeDirInst, "insert into TYPEDIRINST (TYPEDIRINSTID) values (90)", true},
      {SetupTable::SetupModules, "insert into SETSMODULS values (1, 4, 90)", true},
      {SetupTable::SetupDialogs, "insert into SETUPDIALOGS values (1, 90)", true},
      {SetupTable::GroupSetup, "insert into GROUPSETUP (GROUPSETUPID, PROJECTID) values (90, 1)",
       false},
      {SetupTable::CopyFiles,
       "insert into COPYFILES (GROUPSETUPID, PROJECTID, COPYFILESID) "
       "values (3, 1, 90)",
       false},
      {SetupTable::FoldersMenu, "insert into FOLDERSMENU values (3, 1, '{OTHER}', null)", false},
      {SetupTable::Shortcuts,
       "insert into SHUTCUTS (GROUPSETUPID, PROJECTID, SHUTCUTID) "
       "values (3, 1, 90)",
       false},
      {SetupTable::IniFiles,
       "insert into INIFILES (INIFILESID, GROUPSETUPID, PROJECTID) "
       "values (90, 3, 1)",
       false},
      {SetupTable::Modules, "insert into MODULES (MODULEID, MODULENAME) values (90, 'x')", false},
      {SetupTable::FilesModule, "insert into FILESMODULE values (4, 90, null)", false},
      {SetupTable::Dialogs, "insert into DIALOGS (DIAGOGSID) values (90)", false},
  };
  for (const Case& c : cases) {
    const char* table = SetupTables::tableName(c.table);
    SCOPED_TRACE(table);
    EXPECT_EQ(SetupTables::refreshesAfterPost(c.table), c.rereads);
    auto ds = open(c.table, sources);
    int before = ds->recordCount();
    if (c.foreign) db.execute({c.foreign});
    ds->append();
    for (const std::string& name : SetupTables::requiredFields(c.table))
      if (ds->field(name).isNull()) {
        if (db::isStringType(ds->field(name).type()))
          ds->field(name).setText("{MINE}");
        else
          ds->field(name).setInt(6);
      }
    ds->post();
    EXPECT_EQ(ds->recordCount(), before + 1 + (c.rereads && c.foreign ? 1 : 0));
    EXPECT_FALSE(ds->hasPendingChanges());
    int stored = std::stoi(count(table));
    ds->locate(SetupTables::keyFields(c.table).back(),
               ds->field(SetupTables::keyFields(c.table).back()).value());
    ds->remove();
    EXPECT_EQ(std::stoi(count(table)), stored - 1);
  }
}

TEST_F(SetupTableTest, ARefusedChangeIsRolledBackSilently) {
  auto groups = open(SetupTable::GroupSetup);
  groups->append();  // number 1 is computed now
  groups->field("GROUPSETUPNAME").setText("Моя");
  // Another designer takes the same number before this one posts.
  db.execute(
      {"insert into GROUPSETUP (GROUPSETUPID, PROJECTID, GROUPSETUPNAME) "
       "values (1, 1, 'Чужая')"});
  EXPECT_THROW(groups->post(), Abort);
  EXPECT_EQ(groups->recordCount(), 0);
  EXPECT_FALSE(groups->hasPendingChanges());
  EXPECT_EQ(db.scalar("select GROUPSETUPNAME from GROUPSETUP"), "Чужая");
}

TEST_F(SetupTableTest, DeletingATypeLeavesTheRowsThatUseIt) {
  db.execute({"insert into TYPEDIRINST values (1, 'Файл', 'exe', 'Y')",
              "insert into COPYFILES values (3, 1, 1, 'C:\\a.exe', '{INSTALLDIR}', 1)"});
  auto types = open(SetupTable::TypeDirInst);
  types->remove();
  EXPECT_EQ(count("TYPEDIRINST"), "0");
  EXPECT_EQ(db.scalar("select TYPEDIRINSTID from COPYFILES"), "1");
}
