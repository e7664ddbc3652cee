#include <gtest/gtest.h>

#include "framework/GridStateStore.h"
#include "framework/PlacementStore.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SettingsSchema.h"
#include "framework/SettingsStore.h"
#include "framework/UserSettings.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

// Window placements and grid states kept in a real settings database.
class SavedStateTest : public testing::Test {
 protected:
  SavedStateTest() {
    store.setLoginStoreName(db.path());
    store.setUser("ivan", "secret");
    store.setUserSets(&sets);
  }

  std::string stored(const std::string& section) {
    return db.scalar("select INIINFO from SECTIONS where SECTIONNAME = '" + section + "'");
  }

  static GridDescription goodsGrid() {
    GridDescription g;
    g.ownerClassName = "TfmGoods";
    g.name = "deBrows";
    g.autoFitColWidths = true;
    GridColumn id;
    id.fieldName = "ID";
    id.titleCaption = "ID";
    GridColumn name;
    name.fieldName = "NAME";
    name.titleCaption = "NAME";
    g.columns = {id, name};
    return g;
  }

  test::TempDatabase db{SettingsSchema::statements()};
  ScriptedPrompter prompter;
  platform::TempDriveFileSystem fs;
  UserSettings sets;
  SettingsStore store{prompter, fs};
};

FormPlacement genDbForm() {
  FormPlacement f;
  f.className = "TfmGenDB";
  f.name = "fmGenDB";
  f.left = 10;
  f.top = 20;
  f.width = 640;
  f.height = 480;
  return f;
}

}  // namespace

TEST_F(SavedStateTest, PlacementIsKeptPerScreenSize) {
  PlacementStore saver(store, "klonar");
  FormPlacement form = genDbForm();
  saver.save(form, {1920, 1080});
  EXPECT_EQ(stored("TfmGenDB.Form"),
            "fmGenDB(1920x1080).WindowState=wsNormal\r\nfmGenDB(1920x1080).Left=10\r\n"
            "fmGenDB(1920x1080).Top=20\r\nfmGenDB(1920x1080).Width=640\r\n"
            "fmGenDB(1920x1080).Height=480\r\n");

  // Closed maximised on another screen: only the state is stored for that screen, and the
  // first screen's placement stays.
  form.state = WindowState::Maximized;
  form.left = 99;
  saver.save(form, {1024, 768});
  EXPECT_NE(stored("TfmGenDB.Form").find("fmGenDB(1920x1080).Left=10\r\n"), std::string::npos);
  EXPECT_NE(stored("TfmGenDB.Form").find("fmGenDB(1024x768).WindowState=wsMaximized\r\n"),
            std::string::npos);
  EXPECT_EQ(stored("TfmGenDB.Form").find("fmGenDB(1024x768).Left"), std::string::npos);

  FormPlacement shown = genDbForm();
  shown.left = shown.top = shown.width = shown.height = 1;
  saver.restore(shown, {1920, 1080});
  EXPECT_EQ(shown.state, WindowState::Normal);
  EXPECT_EQ(shown.left, 10);
  EXPECT_EQ(shown.height, 480);

  FormPlacement other = genDbForm();
  other.left = 3;
  saver.restore(other, {1024, 768});
  EXPECT_EQ(other.state, WindowState::Maximized);
  EXPECT_EQ(other.left, 3);  // nothing stored: the design placement stays

  FormPlacement fixed = genDbForm();
  fixed.sizeable = false;
  fixed.width = 5;
  saver.restore(fixed, {800, 600});  // nothing stored for this screen at all
  EXPECT_EQ(fixed.width, 5);
  EXPECT_EQ(fixed.left, 10);
}

TEST_F(SavedStateTest, PlacementRestoreRules) {
  store.setStoreType(SettingsStore::kDatabase);
  store.setStoreName(db.path());
  store.connect();
  store.selectProgram("klonar");
  store.selectSection("Placement");
  store.writeText(
      "f(800x600).WindowState=wsTiled\r\nf(800x600).Left=\r\nf(800x600).Top=x\r\n"
      "f(800x600).Width=300\r\n");
  PlacementStore saver(store, "klonar");
  saver.IniSection = "Placement";
  FormPlacement form;
  form.name = "f";
  form.state = WindowState::Minimized;
  form.left = form.top = 7;
  form.sizeable = false;
  saver.restore(form, {800, 600});
  EXPECT_EQ(form.state, WindowState::Normal);  // any other state text counts as normal
  EXPECT_EQ(form.left, 7);                     // empty: unchanged
  EXPECT_EQ(form.top, 7);                      // not a number: unchanged
  EXPECT_EQ(form.width, 0);                    // not sizeable: no size restored
  form.sizeable = true;
  saver.restore(form, {800, 600});
  EXPECT_EQ(form.width, 300);
}

TEST_F(SavedStateTest, GridStateSavesAndRestoresOnce) {
  GridStateStore saver(store, "klonar");
  saver.RazdelIniSection = "Проект 1";
  GridDescription grid = goodsGrid();
  grid.frozenCols = 1;
  grid.columns[1].width = 200;
  grid.columns[1].sortMarker = SortMarker::Down;
  grid.columns[1].sortIndex = 1;
  grid.columns[1].ownCaption = true;
  grid.columns[1].titleCaption = "Название";
  grid.columns[0].titleCaption = "Код";  // the field's label: not stored
  ASSERT_TRUE(saver.save(grid));
  std::string xml = stored("TfmGoods.deBrows[Проект 1]");
  EXPECT_NE(xml.find("<Title_Caption>Название</Title_Caption>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Title_Caption></Title_Caption>"), std::string::npos) << xml;

  GridDescription fresh = goodsGrid();
  GridStateStore reader(store, "klonar");
  reader.RazdelIniSection = "Проект 1";
  std::vector<std::string> seen;
  reader.OnTitleProp = [&](GridColumn& c) { seen.push_back(c.titleCaption); };
  ASSERT_TRUE(reader.restore(fresh));
  EXPECT_EQ(fresh.frozenCols, 1);
  EXPECT_EQ(fresh.columns[1].width, 200);
  EXPECT_EQ(fresh.columns[1].sortMarker, SortMarker::Down);
  EXPECT_EQ(fresh.columns[1].titleCaption, "Название");
  EXPECT_EQ(fresh.columns[0].titleCaption, "ID");
  EXPECT_TRUE(fresh.autoFitColWidths);
  EXPECT_EQ(seen, (std::vector<std::string>{"ID", "Название"}));
  EXPECT_FALSE(reader.restore(fresh));  // once per window
  EXPECT_TRUE(prompter.shown().empty());
}

// A stored column the grid lost: the two messages, that entry skipped, the rest applied.
TEST_F(SavedStateTest, ALostColumnIsReportedAndSkipped) {
  TMyEhGridRepozitor_Collection state;
  state.RowLines = 3;
  state.items.push_back({false, false, "OLDFIELD", "", 0, SortMarker::None, true, 50});
  state.items.push_back({false, false, " name ", "", 0, SortMarker::None, false, 80});
  state.items.push_back({false, false, "ID", "", 0, SortMarker::None, true, 99});  // 3rd of 2
  GridStateStore saver(store, "klonar");
  GridDescription grid = goodsGrid();
  saver.apply(state, grid);
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: Поле в таблице не найдено!", "message: OLDFIELD"}));
  EXPECT_EQ(grid.rowLines, 3);
  EXPECT_EQ(grid.columns[1].width, 80);
  EXPECT_FALSE(grid.columns[1].visible);
  EXPECT_EQ(grid.columns[0].width, 64);  // beyond the grid's column count: not applied
  EXPECT_FALSE(grid.autoFitColWidths);

  GridDescription untouched = goodsGrid();
  untouched.rowLines = 9;
  saver.apply(TMyEhGridRepozitor_Collection(), untouched);  // no column entry: no change
  EXPECT_EQ(untouched.rowLines, 9);
  EXPECT_TRUE(untouched.autoFitColWidths);
}

TEST_F(SavedStateTest, GridStateNeedsTheRightAndDeletingItTellsTheUser) {
  GridStateStore saver(store, "klonar");
  GridDescription grid = goodsGrid();
  EXPECT_FALSE(saver.saveAtClose(grid));  // AvtoSavePropTable is off
  sets.Security.CanSaveTable = false;
  EXPECT_FALSE(saver.save(grid));
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "0");
  sets.Security.CanSaveTable = true;
  sets.AvtoSavePropTable = true;
  EXPECT_TRUE(saver.saveAtClose(grid));
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "1");
  saver.deleteState(grid);
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "0");
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"message: При следующей загрузке формы состояние "
                                     "\rтаблицы будет в первоначальном виде"});
}
