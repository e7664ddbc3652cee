#include "designer/ui/LookupDelegate.h"
#include "designer/ui/LookupList.h"
#include "designer/ui/TfmAllDialugs_Setup.h"
#include "designer/ui/TfmAllModules_Setup.h"
#include "designer/ui/TfmSetsDialogs.h"
#include "designer/ui/TfmSetsModules.h"
#include "designer/ui/TfmTypes_DirInst.h"
#include "designer_ui/SetupUiFixture.h"
#include "framework/ui/TfmChildEhBrows.h"

using namespace klonar;
using namespace klonar::designer::ui;
using klonar::test::SetupUi;

namespace {

class Catalogues : public SetupUi {
 protected:
  Catalogues() {
    db.execute({"insert into MODULES values (3, 'Клиент Firebird', null)",
                "insert into MODULES values (1, 'Отчёты', null)",
                "insert into FILESMODULE values (3, 1, 'C:\\lib\\fbclient.dll')",
                "insert into FILESMODULE values (1, 1, 'C:\\lib\\frf.bpl')",
                "insert into DIALOGS values (7, 'Тип установки')",
                "insert into DIALOGS values (1, 'Приветствие')"});
  }
};

TEST_F(Catalogues, ModuleRowsWithoutANameAreDiscardedOnLeavingAndFilesFollowTheModule) {
  commands.showAllModules();
  TfmAllModules_Setup* w = window<TfmAllModules_Setup>();
  ASSERT_NE(w, nullptr);
  SetupTableGrid& modules = w->modules();
  SetupTableGrid& files = w->files();
  EXPECT_EQ(column(modules, "MODULEID"), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(column(files, "SOURCEFULENAME"), std::vector<std::string>{"C:\\lib\\fbclient.dll"});

  toolbar("acDataSetAppend", modules);
  EXPECT_EQ(modules.dataSet().field("MODULEID").asInt(), 4);
  EXPECT_TRUE(files.dataSet().isEmpty());  // the new module has no files
  focusAway(files.grid()->view());
  EXPECT_EQ(modules.dataSet().recordCount(), 2);
  EXPECT_EQ(db.scalar("select count(*) from MODULES"), "2");

  toolbar("acDataSetAppend", modules);
  typeInto(modules, "MODULENAME", "Справка");
  toolbar("acDataSetAppend", files);  // leaving the module grid posts the named module
  EXPECT_EQ(db.scalar("select MODULENAME from MODULES where MODULEID = 4"), "Справка");
  EXPECT_EQ(files.dataSet().field("MODULEID").asInt(), 4);
  EXPECT_EQ(files.dataSet().field("FILESMODULEID").asInt(), 1);
  focusAway(modules.grid()->view());  // a file row without a name goes as well
  EXPECT_EQ(db.scalar("select count(*) from FILESMODULE"), "2");

  toolbar("acDataSetAppend", files);
  typeInto(files, "SOURCEFULENAME", "C:\\help\\sklad.chm");
  focusAway(modules.grid()->view());
  EXPECT_EQ(db.scalar("select SOURCEFULENAME from FILESMODULE where MODULEID = 4"),
            "C:\\help\\sklad.chm");
  modules.dataSet().locate("MODULEID", db::Value::integer(1));
  EXPECT_EQ(column(files, "SOURCEFULENAME"), std::vector<std::string>{"C:\\lib\\frf.bpl"});
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
}

TEST_F(Catalogues, TheProjectsPagesAndModulesShowCatalogueNamesSortedByKey) {
  db.execute({"insert into SETUPDIALOGS values (1, 7)", "insert into SETUPDIALOGS values (1, 1)",
              "insert into SETSMODULS values (1, 3, 10)",
              "insert into SETSMODULS values (1, 1, 11)",
              "insert into SETSMODULS values (2, 1, 12)"});
  select(1);
  commands.showSetupDialogs();
  commands.showSetupModules();
  TfmSetsDialogs* pages = window<TfmSetsDialogs>();
  TfmSetsModules* modules = window<TfmSetsModules>();
  ASSERT_TRUE(pages && modules);
  EXPECT_EQ(column(pages->grid(), "DIALOGNAME"),
            (std::vector<std::string>{"Приветствие", "Тип установки"}));
  EXPECT_EQ(column(modules->grid(), "MODULENAME"),
            (std::vector<std::string>{"Отчёты", "Клиент Firebird"}));

  // A new row belongs to the window's project; the page is picked by name and stored by key.
  TfmSetsDialogs& w = *pages;
  toolbar("acDataSetAppend", w.grid());
  EXPECT_EQ(w.grid().dataSet().field("PROJECTID").asInt(), 1);
  db.execute({"insert into DIALOGS values (9, 'Просмотр')"});  // not in the list read at opening
  ASSERT_EQ(w.lookupList()->count(), 2);
  LookupDelegate* lookup = w.grid().lookupDelegate("DIALOGNAME");
  ASSERT_NE(lookup, nullptr);
  ASSERT_TRUE(lookup->pick(w.grid().dataSet().currentRow(), 1));
  EXPECT_EQ(w.grid().dataSet().field("DIAGOGSID").asInt(), 7);
  toolbar("acDataSetPost", w.grid());
  EXPECT_EQ(prompter.shown().size(), 1u);  // page 7 is there already
  EXPECT_EQ(db.scalar("select count(*) from SETUPDIALOGS"), "2");

  toolbar("acDataSetAppend", modules->grid());
  EXPECT_EQ(modules->grid().dataSet().field("MODUL_ID").asInt(), 13);
  ASSERT_TRUE(modules->grid()
                  .lookupDelegate("MODULENAME")
                  ->pick(modules->grid().dataSet().currentRow(), 1));
  toolbar("acDataSetPost", modules->grid());
  EXPECT_EQ(db.scalar("select PROJECTID || ':' || MODULEID from SETSMODULS where MODUL_ID = 13"),
            "1:3");
}

TEST_F(Catalogues, CatalogueWindowsShowTheirColumns) {
  commands.showAllDialogs();
  commands.showTypesDirInst();
  commands.showAllModules();
  using T = std::vector<std::string>;
  const std::pair<SetupTableGrid*, T> grids[] = {
      {&window<TfmAllDialugs_Setup>()->grid(), {"Название диалогового окна"}},
      {&window<TfmTypes_DirInst>()->grid(), {"Название типа", "Расширения", "Файл или каталог"}},
      {&window<TfmAllModules_Setup>()->modules(), {"ID", "Название модуля"}},
      {&window<TfmAllModules_Setup>()->files(), {"ID", "Файл"}},
  };
  for (const auto& [grid, titles] : grids) {
    SCOPED_TRACE(grid->grid()->accessibleName().toStdString());
    EXPECT_EQ(shownTitles(*grid), titles);
  }
}

TEST_F(Catalogues, ANewTypeIsAFileTypeAndItsCheckBoxStoresYN) {
  commands.showTypesDirInst();
  SetupTableGrid& types = window<TfmTypes_DirInst>()->grid();
  toolbar("acDataSetAppend", types);
  EXPECT_EQ(types.dataSet().field("TYPEDIRINSTID").asInt(), 3);
  EXPECT_EQ(types.dataSet().field("ISFILE").asText(), "Y");
  typeInto(types, "TYPENAME", "Справка");
  QModelIndex box =
      types.grid()->model()->index(types.dataSet().currentRow(), types.columnOf("ISFILE"));
  EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  types.grid()->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole);
  types.leave();
  EXPECT_EQ(db.scalar("select TYPENAME || ISFILE from TYPEDIRINST where TYPEDIRINSTID = 3"),
            "СправкаN");
}

}  // namespace
