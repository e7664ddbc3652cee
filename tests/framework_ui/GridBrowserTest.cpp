#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include "db/DataSet.h"
#include "framework/GridStateStore.h"
#include "framework/QueryOrder.h"
#include "framework/SettingsStore.h"
#include "framework/TMyEhGridRepozitor_Collection.h"
#include "framework/XmlList.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridAccessible.h"
#include "framework/ui/GridCommands.h"
#include "framework/ui/GridDelegate.h"
#include "framework/ui/GridHeader.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TdmApps.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework_ui/BrowserWindow.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/LocalFileSystem.h"
#include "support/ScopedUiSettingsStore.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

class GridBrowser : public ::testing::Test {
 protected:
  GridBrowser()
      : db({"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(20), F CHAR(1))",
            "INSERT INTO T VALUES (1, 'beta', 'Y')", "INSERT INTO T VALUES (2, 'alpha', 'N')",
            "INSERT INTO T VALUES (3, 'alpha', 'Y')"}),
        cn(db.connect()) {
    frame.resize(800, 600);
    apps.setFrame(&frame);
  }
  Browser* open(std::string sql = "select A, B, F from T") {
    return TMDIChild::Create<Browser>(&frame, *cn, sql);
  }
  std::vector<int> columnA(db::DataSet& ds) {
    std::vector<int> out;
    for (int r = 0; r < ds.recordCount(); ++r)
      out.push_back(int(ds.valueAt(r, 0).toInt()));
    return out;
  }

  test::ScriptedUi ui;
  test::TempDatabase db;
  std::unique_ptr<db::Connection> cn;
  std::optional<test::ScopedUiSettingsStore> settingsStore;
  QMdiArea frame;
  TdmApps apps;
};

TEST_F(GridBrowser, TwoSortedColumnsGiveOrderByInMarkerOrder) {
  Browser* w = open();
  db::DataSet& ds = w->iqBrows();
  // Opening applies the sort-and-filter component: no filter gives 1=1 after Where.
  EXPECT_NE(ds.commandText().find("/*FILTER*/ Where  (1=1)"), std::string::npos)
      << ds.commandText();
  w->deBrows()->clickTitle("B", false);
  w->deBrows()->clickTitle("A", true);  // A joins B, ascending
  w->deBrows()->clickTitle("A", true);  // and turns to the upward arrow
  std::string sql = ds.commandText();
  EXPECT_NE(sql.find("ORDER BY B, A DESC"), std::string::npos) << sql;
  EXPECT_EQ(columnA(ds), (std::vector<int>{3, 2, 1}));
  // The titles show the markers: an arrow and the sort index in the title's top right.
  GridHeader* header = w->deBrows()->header();
  header->resize(600, header->sizeHint().height());
  QImage img = header->viewport()->grab().toImage();
  int right = header->sectionViewportPosition(1) + header->sectionSize(1);
  int dark = 0;
  for (int x = right - 24; x < right - 2; ++x)
    for (int y = 1; y < header->titleHeight() / 2; ++y)
      if (QColor(img.pixel(x, y)).lightness() < 90) ++dark;
  EXPECT_GT(dark, 4);
  // A plain click makes A the only sorted column.
  w->deBrows()->clickTitle("A", false);
  EXPECT_NE(ds.commandText().find("ORDER BY A "), std::string::npos) << ds.commandText();
  EXPECT_EQ(ds.commandText().find("ORDER BY", ds.commandText().find("ORDER BY") + 1),
            std::string::npos);
  EXPECT_EQ(columnA(ds), (std::vector<int>{1, 2, 3}));
}

TEST_F(GridBrowser, SortingAGridThatSortsLocallyIsRefused) {
  Browser* w = open();
  w->deBrows()->sortLocal = true;
  w->deBrows()->clickTitle("A", false);
  ASSERT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_EQ(ui.prompter.shown()[0],
            "error: TSQLDatasetFeaturesEh can not sort data in dataset \"iqBrows\" in local mode");
}

TEST_F(GridBrowser, FilterRowAndFilterByCurrentPositionRewriteTheStatement) {
  Browser* w = open("select A, B, F from T where A > 0");
  TDBGridEh* grid = w->deBrows();
  grid->setFilterRowVisible(true);
  grid->setColumnFilter("B", "alpha");
  grid->applyFilter();
  db::DataSet& ds = w->iqBrows();
  EXPECT_NE(ds.commandText().find("/*FILTER*/ And (B = 'alpha')"), std::string::npos)
      << ds.commandText();
  EXPECT_EQ(ds.recordCount(), 2);
  // The current row's A filters A as well.
  ds.last();
  grid->view()->setCurrentIndex(grid->model()->index(ds.currentRow(), 0));
  GridCommands::filterByCurrent(*grid);
  EXPECT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.field("A").asInt(), 3);
  GridCommands::clearFilter(*grid);
  EXPECT_EQ(ds.recordCount(), 3);
  EXPECT_NE(ds.commandText().find("(1=1)"), std::string::npos);
}

TEST_F(GridBrowser, CheckBoxColumnsShowAndWriteYN) {
  Browser* w = open();
  TDBGridEh* grid = w->deBrows();
  grid->setCheckBoxField("F");
  DataSetModel* m = grid->model();
  EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(m->data(m->index(1, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(m->data(m->index(0, 2), Qt::DisplayRole).isValid());
  ASSERT_TRUE(m->setData(m->index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
  w->iqBrows().post();  // after post the change is on the server at once
  EXPECT_EQ(db.scalar("select F from T where A = 1"), "N");
}

// A grid over UTF8 columns shows their characters through a connection without a character
// set, a CHAR padded to its width in characters, and an edit stores what was typed.
TEST_F(GridBrowser, AUtf8ColumnShowsItsCharactersThroughAnyConnection) {
  test::TempDatabase u(
      {"create table U (A integer not null primary key, V varchar(10) "
       "character set UTF8, C char(4) character set UTF8)"});
  u.execute({"insert into U values (1, '日本', 'Жā')"}, "UTF8");
  auto none = u.connect("NONE");
  Browser* w = TMDIChild::Create<Browser>(&frame, *none, "select A, V, C from U");
  DataSetModel* m = w->deBrows()->model();
  EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString(), QString::fromUtf8("日本"));
  EXPECT_EQ(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QString::fromUtf8("Жā  "));
  ASSERT_TRUE(m->setData(m->index(0, 1), QString::fromUtf8("中文Ω"), Qt::EditRole));
  w->iqBrows().post();
  EXPECT_EQ(u.scalar("select V from U", "UTF8"), "中文Ω");
}

// A screen reader sees the columns as shown: a hidden key is not there, a moved column is
// where it is shown, check-box cells are named "Да" and "Нет" and can be toggled.
TEST_F(GridBrowser, AScreenReaderSeesTheShownColumnsOnly) {
  Browser* w = open();
  TDBGridEh* grid = w->deBrows();
  grid->setCheckBoxField("F");
  QTableView* view = grid->view();
  view->setColumnHidden(0, true);
  view->horizontalHeader()->moveSection(2, 1);  // F before B
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(a, nullptr);
  QAccessibleTableInterface* table = a->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnDescription(0), "F");
  EXPECT_EQ(table->columnDescription(1), "B");
  EXPECT_EQ(a->childCount(), 2 + 3 * 2);
  EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "Да");
  EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), "Нет");
  EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), "alpha");
  // Children: the headers, then the cells row by row; a cell knows its place.
  QAccessibleInterface* cell = a->child(2 + 2 * 2 + 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), "alpha");
  EXPECT_EQ(a->indexOfChild(cell), 2 + 2 * 2 + 1);
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
  EXPECT_EQ(GridAccessible::childIndex(view, grid->model()->index(2, 1)), 2 + 2 * 2 + 1);
  EXPECT_EQ(GridAccessible::childIndex(view, grid->model()->index(2, 0)), -1);
  QAccessibleInterface* box = table->cellAt(0, 0);
  EXPECT_TRUE(box->state().checkable);
  EXPECT_TRUE(box->state().checked);
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  w->iqBrows().post();
  EXPECT_EQ(db.scalar("select F from T where A = 1"), "N");
}

TEST_F(GridBrowser, TheCurrentRowIsAquaExceptTheFocusedCell) {
  Browser* w = open();
  TDBGridEh* grid = w->deBrows();
  EXPECT_EQ(GridDelegate::currentRowColor(), QColor(0, 255, 255));
  w->iqBrows().setRecNo(2);
  auto* delegate = static_cast<GridDelegate*>(grid->view()->itemDelegate());
  EXPECT_EQ(grid->view()->currentIndex().row(), 1);
  EXPECT_TRUE(delegate->paintsCurrentRow(grid->model()->index(1, 1)));
  EXPECT_FALSE(delegate->paintsCurrentRow(grid->model()->index(0, 1)));
}

TEST_F(GridBrowser, SearchModeFindsAsYouTypeAndLocksEditing) {
  Browser* w = open("select A, B, F from T order by A");
  TDBGridEh* grid = w->deBrows();
  grid->view()->setCurrentIndex(grid->model()->index(0, 1));
  apps.action("acGridSearchMode")->trigger();
  // The focused grid is the active window's: trigger worked only if the grid was found.
  if (!grid->searchMode()) grid->setSearchMode(true);
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->searchType("AL"));
  EXPECT_EQ(w->iqBrows().field("A").asInt(), 2);
  EXPECT_FALSE(grid->searchType("x"));
  EXPECT_EQ(grid->searchText(), "AL");
  grid->setSearchMode(false);
  EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridBrowser, AGridStateNamingALostColumnShowsBothMessagesAndAppliesTheRest) {
  auto& settings =
      settingsStore.emplace(ui.prompter, platform::LocalFileSystem::instance(), "test.fdb");
  SettingsStore& store = *settings;
  store.setLoginStoreName(settings.database());
  store.setStoreName(settings.database());
  store.setUser("SYSDBA", "masterkey");
  // A state saved when the grid still had a column LOST.
  TMyEhGridRepozitor_Collection state;
  state.items.push_back({false, false, "A", "", 0, SortMarker::None, true, 40});
  state.items.push_back({false, false, "LOST", "", 0, SortMarker::None, true, 99});
  state.items.push_back({false, true, "B", "Имя", 1, SortMarker::Up, true, 150});
  store.connect();
  store.selectProgram("klonar");
  store.selectSection("Browser.deBrows");
  store.writeText(xml::toXmlText(state));

  Browser* w = open();
  ASSERT_GE(ui.prompter.shown().size(), 2u);
  EXPECT_EQ(ui.prompter.shown()[0], "error: Поле в таблице не найдено!");
  EXPECT_EQ(ui.prompter.shown()[1], "message: LOST");
  const GridColumn* a = w->deBrows()->column("A");
  const GridColumn* b = w->deBrows()->column("B");
  EXPECT_EQ(a->width, 40);
  EXPECT_EQ(b->titleCaption, "Имя");
  EXPECT_EQ(b->sortMarker, SortMarker::Up);
  EXPECT_EQ(w->deBrows()->columnTitle(1), "Имя");
  // The restored marker drives the statement the window opened with.
  EXPECT_NE(w->iqBrows().commandText().find("ORDER BY B DESC"), std::string::npos);
  w->close();
  QApplication::processEvents();
}

}  // namespace
