#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "base/IniFile.h"
#include "db/DataSet.h"
#include "framework/SettingsStore.h"
#include "framework/TMyEhGridRepozitor_Collection.h"
#include "framework/XmlList.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridHeader.h"
#include "framework/ui/UiServices.h"
#include "generation/GenDB.h"
#include "generation/GenerationOptions.h"
#include "generation/ui/CheckColumnMenu.h"
#include "generation/ui/CommandStrip.h"
#include "generation/ui/GenGrid.h"
#include "generation/ui/OptionsPanel.h"
#include "generation/ui/PasswordsTab.h"
#include "generation/ui/ProjectsTab.h"
#include "generation/ui/TfmCopyTable.h"
#include "generation/ui/TfmGenDB.h"
#include "generation_ui/GenUiFixture.h"

using namespace klonar;
using namespace klonar::generation::ui;
using klonar::framework::ui::TMDIChild;

namespace {

class GenWindow : public test::GenUiFixture {
 protected:
  // The titles of a grid's visible columns, in the order shown.
  static std::vector<std::string> titles(GenGrid* g) {
    std::vector<std::string> out;
    QHeaderView* h = g->header();
    for (int v = 0; v < h->count(); ++v) {
      int logical = h->logicalIndex(v);
      if (!h->isSectionHidden(logical)) out.push_back(g->columnTitle(logical).toStdString());
    }
    return out;
  }
  static std::string accessibleName(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name).toStdString() : std::string();
  }
  static int columnOf(GenGrid* g, const char* field) { return g->dataSet()->field(field).index(); }
  std::vector<std::string> sortOrder() {
    return rows(meta, "select TABLEID || ':' || SORTTBL from TABLES order by TABLEID");
  }
  std::vector<std::string> catalogueNames(TfmGenDB* w) {
    std::vector<std::string> out;
    db::DataSet& t = w->gen().catalogue();
    for (int r = 0; r < t.recordCount(); ++r)
      out.push_back(t.valueAt(r, t.field("TABLENAME").index()).text());
    return out;
  }
  void click(TfmGenDB* w, const char* button) {
    QAbstractButton* b = w->button(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
};

// Everything a user sees of a fresh window: pages, grid columns in order with their
// titles, check boxes and hints, the options at their defaults, the strip and its labels,
// the page "Пароли"; every control named as a screen reader needs it. A second command
// brings the open window forward.
TEST_F(GenWindow, ShowsItsPagesColumnsOptionsAndCommands) {
  addProject();
  addTable(1, 0, "GOODS");
  TfmGenDB* w = openGen();
  EXPECT_EQ(w->windowTitle(), "Генерация базы данных");
  std::vector<std::string> pages;
  for (int i = 0; i < w->pcPages()->count(); ++i)
    pages.push_back(w->pcPages()->tabText(i).toStdString());
  EXPECT_EQ(pages,
            (std::vector<std::string>{"Проекты", "Пароли", "Фильтр таблицы", "Файлы скриптов"}));

  EXPECT_EQ(titles(w->deProjects()),
            (std::vector<std::string>{"Название", "Старая база", "Новая база", "Таблица логов",
                                      "Каталог для файлов обновлений"}));
  EXPECT_EQ(titles(w->deTables()),
            (std::vector<std::string>{"Сорт", "Название", "Первичный", "ГК", "ГЛ", "И",
                                      "Обн. данн.", "Мои Данн.", "Генератор", "Процедура"}));
  EXPECT_EQ(titles(w->deFilters()), (std::vector<std::string>{"ID", "Фильтр"}));
  EXPECT_EQ(titles(w->deScripts()),
            (std::vector<std::string>{"Сорт", "Названиек файла", "И", "П"}));
  for (const char* f : {"GENTRIGGERKEY", "GENLOGTRIGGERS", "ISISPOLZ", "ISUPDATEDATA", "ISMYDATA"})
    EXPECT_TRUE(w->deTables()->model()->isCheckBoxColumn(columnOf(w->deTables(), f))) << f;
  EXPECT_FALSE(w->deTables()->model()->isCheckBoxColumn(columnOf(w->deTables(), "TABLENAME")));
  EXPECT_EQ(w->deTables()->titleHint(columnOf(w->deTables(), "ISISPOLZ")).toStdString(),
            "Используется таблица\nдля копирования\nили нет");
  EXPECT_EQ(w->deScripts()->titleHint(columnOf(w->deScripts(), "BEFORECOPY")).toStdString(),
            "Выполнять перед \nкопированием");
  EXPECT_EQ(accessibleName(w->deTables()->view()), "Таблицы");

  generation::GenerationOptions defaults;
  for (const auto& o : generation::GenerationOptions::all()) {
    QCheckBox* box = w->projectsTab()->options()->box(o.name);
    ASSERT_NE(box, nullptr) << o.name;
    EXPECT_EQ(box->isChecked(), defaults.*o.member) << o.name;
    EXPECT_EQ(box->text().toStdString(), o.caption);
    EXPECT_EQ(box->isVisibleTo(w), std::string_view(o.name) != "cbDelPrimaryKey") << o.name;
  }

  for (QAbstractButton* b : w->strip()->buttons()) {
    EXPECT_FALSE(accessibleName(b).empty()) << b->objectName().toStdString();
    EXPECT_EQ(b->isEnabled(), b->objectName() != "sbGenProcs") << b->objectName().toStdString();
  }
  EXPECT_EQ(w->button("sbGenProcs")->toolTip(), "Генерация хранимых процедур");
  EXPECT_EQ(w->button("sbCheckAll")->toolTip(), "Отмечает все\nтаблицы");
  EXPECT_EQ(accessibleName(w->button("sbCopy")), "Перекачать информацию");
  EXPECT_EQ(w->strip()->label(0)->text(), "Количество проектов: 1");
  EXPECT_EQ(w->strip()->label(1)->text(), "Количество таблиц: 1");
  EXPECT_EQ(w->strip()->label(2)->text(), "Таблица: 1");

  QLineEdit* password = w->passwordsTab()->field("Получатель", "Пароль");
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(accessibleName(password), "Пароль");
  EXPECT_EQ(w->passwordsTab()->field("Источник", "Имя пользователя")->text(), "SYSDBA");
  EXPECT_EQ(w->passwordsTab()->field("Источник", "SQL диалект")->text(), "1");
  w->passwordsTab()->field("Источник", "Кодировка")->setText("WIN1251");
  EXPECT_EQ(w->gen().passwords().source.charset, "WIN1251");

  EXPECT_EQ(openGen(), w);
  EXPECT_EQ(frame.subWindowList().size(), 1);
}

// The up and down buttons leave every SORTTBL alone on the first and the last row; between
// them they swap two rows' numbers.
TEST_F(GenWindow, UpAndDownStopAtTheFirstAndLastRow) {
  addProject();
  addTable(1, 0, "A");
  addTable(2, 1, "B");
  addTable(3, 2, "C");
  TfmGenDB* w = openGen();
  db::DataSet& t = w->gen().catalogue();
  const std::vector<std::string> unchanged = {"1:0", "2:1", "3:2"};
  click(w, "sbPrevTbl");  // right after opening
  EXPECT_EQ(sortOrder(), unchanged);
  t.setRecNo(1);
  click(w, "sbPrevTbl");
  EXPECT_EQ(sortOrder(), unchanged);
  t.setRecNo(3);
  click(w, "sbNextTbl");
  EXPECT_EQ(sortOrder(), unchanged);
  t.setRecNo(2);
  click(w, "sbNextTbl");
  EXPECT_EQ(sortOrder(), (std::vector<std::string>{"1:0", "2:2", "3:1"}));
  EXPECT_EQ(t["TABLEID"].asInt(), 2);
}

// A right click on a check-box column makes it the focused column and opens the menu of the
// check-box columns; its entries tick and untick that column only, and save and load its
// state through a check-state file.
TEST_F(GenWindow, TheCheckBoxMenuActsOnTheFocusedColumn) {
  addProject();
  addTable(1, 0, "A");
  addTable(2, 1, "B");
  meta.execute({"update TABLES set GENLOGTRIGGERS = 'Y' where TABLEID = 2"});
  TfmGenDB* w = openGen();
  GenGrid* g = w->deTables();
  g->focusColumn(columnOf(g, "TABLENAME"));
  int column = columnOf(g, "GENLOGTRIGGERS");
  QRect cell = g->view()->visualRect(g->model()->index(0, column));
  QWidget* viewport = g->view()->viewport();
  QWidget* shown = nullptr;
  QTimer::singleShot(0, [&] {
    shown = QApplication::activePopupWidget();
    if (shown) shown->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                          viewport->mapToGlobal(cell.center()));
  QApplication::sendEvent(viewport, &event);
  EXPECT_EQ(shown, w->tablesMenu());
  EXPECT_EQ(g->currentFieldName(), "GENLOGTRIGGERS");

  auto flags = [this] {
    return rows(meta,
                "select GENLOGTRIGGERS || GENTRIGGERKEY || ISISPOLZ from TABLES order by TABLEID");
  };
  std::string file = (dir.path() / "check.xml").string();
  ui.prompter.queuePath(file);
  w->tablesMenu()->acSave()->trigger();
  w->tablesMenu()->acCheckAll()->trigger();
  EXPECT_EQ(flags(), (std::vector<std::string>{"YNY", "YNY"}));
  w->tablesMenu()->acUncheckAll()->trigger();
  EXPECT_EQ(flags(), (std::vector<std::string>{"NNY", "NNY"}));
  ui.prompter.queuePath(file);
  w->tablesMenu()->acLoad()->trigger();
  EXPECT_EQ(flags(), (std::vector<std::string>{"NNY", "YNY"}));
  EXPECT_EQ(w->gen().catalogue()["TABLEID"].asInt(), 1);
  EXPECT_TRUE(ui.prompter.shown().empty()) << ui.prompter.shown()[0];

  // The script grid's menu keys its rows by SCRIPTFILEID.
  addScript(7, "a.sql", "");
  w->gen().selectScripts(generation::ScriptSelection::All);
  GenGrid* s = w->deScripts();
  s->focusColumn(columnOf(s, "BEFORECOPY"));
  w->scriptsMenu()->acCheckAll()->trigger();
  EXPECT_EQ(rows(meta, "select BEFORECOPY from SCRIPTFILES"), std::vector<std::string>{"Y"});
}

// The script grid's "П" shows the three states a stored flag has: "Y" ticked, "N" empty,
// null (a script no run selects) partly ticked; a null "И" of the catalogue counts as not
// used and shows empty. Ticking the partly ticked box stores "Y".
TEST_F(GenWindow, ANullBeforeCopyFlagShowsPartlyTicked) {
  addProject();
  addTable(1, 0, "GOODS");
  meta.execute({"update TABLES set ISISPOLZ = null"});
  addScript(1, "a.sql", "");
  addScript(2, "b.sql", "");
  addScript(3, "c.sql", "");
  meta.execute({"update SCRIPTFILES set BEFORECOPY = 'Y' where SCRIPTFILEID = 1",
                "update SCRIPTFILES set BEFORECOPY = null where SCRIPTFILEID = 3"});
  TfmGenDB* w = openGen();
  w->gen().selectScripts(generation::ScriptSelection::All);
  framework::ui::DataSetModel* m = w->deScripts()->model();
  int flag = columnOf(w->deScripts(), "BEFORECOPY");
  std::vector<int> states;
  for (int r = 0; r < 3; ++r)
    states.push_back(m->data(m->index(r, flag), Qt::CheckStateRole).toInt());
  EXPECT_EQ(states, (std::vector<int>{Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}));
  framework::ui::DataSetModel* t = w->deTables()->model();
  EXPECT_EQ(t->data(t->index(0, columnOf(w->deTables(), "ISISPOLZ")), Qt::CheckStateRole).toInt(),
            Qt::Unchecked);

  ASSERT_TRUE(m->setData(m->index(2, flag), Qt::Checked, Qt::CheckStateRole));
  w->deScripts()->postPending();
  EXPECT_EQ(rows(meta, "select BEFORECOPY from SCRIPTFILES where SCRIPTFILEID = 3"),
            std::vector<std::string>{"Y"});
}

// The window opens again on the project last used, in that metadata database only; a
// project that has gone since leaves it on the first one.
TEST_F(GenWindow, ReopensOnTheProjectLastUsed) {
  addProject();
  meta.execute({"insert into PROJECT (PROJECTID, NAMEPROJECT) values (2, 'Второй')",
                "insert into PROJECT (PROJECTID, NAMEPROJECT) values (3, 'Третий')"});
  TfmGenDB* w = openGen();
  EXPECT_EQ(w->gen().currentProjectId(), 1);
  ASSERT_TRUE(w->gen().selectProject(2));
  closeAll();
  w = openGen();
  EXPECT_EQ(w->gen().currentProjectId(), 2);
  EXPECT_EQ(w->strip()->findChild<QLabel*>("lbProjects")->text().toStdString(),
            "Количество проектов: 3");
  closeAll();

  IniFile store(optionsFile);
  store.writeString("TfmGenDB", "LastProjectDatabase", "/elsewhere/klonar.fdb");
  store.save();
  EXPECT_EQ(openGen()->gen().currentProjectId(), 1);
  closeAll();

  ASSERT_TRUE(openGen()->gen().selectProject(3));
  closeAll();
  meta.execute({"delete from PROJECT where PROJECTID = 3"});
  EXPECT_EQ(openGen()->gen().currentProjectId(), 1);
}

// The kept options are written to the options store when the window closes and read back
// when it opens again; the others start at their defaults.
TEST_F(GenWindow, KeptOptionsSurviveAReopen) {
  TfmGenDB* w = openGen();
  OptionsPanel* o = w->projectsTab()->options();
  o->box("cbLock_Index")->setChecked(true);
  o->box("cbRunScript")->setChecked(false);
  o->box("cbGenTriggerFillKey")->setChecked(false);
  o->box("cnSinhronizeScript")->setChecked(true);
  o->box("cbForcedWrites")->setChecked(true);
  EXPECT_TRUE(w->gen().options().disableIndexes);
  EXPECT_TRUE(w->gen().options().forcedWrites);
  closeAll();
  IniFile store(optionsFile);
  EXPECT_EQ(store.readString("TfmGenDB", "cbLock_Index"), "Y");
  EXPECT_EQ(store.readString("TfmGenDB", "cbForcedWrites"), "Y");
  EXPECT_EQ(store.readString("TfmGenDB", "cbRunScript"), "N");
  EXPECT_FALSE(store.hasKey("TfmGenDB", "cbGenTriggerFillKey"));

  w = openGen();
  o = w->projectsTab()->options();
  EXPECT_TRUE(o->box("cbLock_Index")->isChecked());
  EXPECT_FALSE(o->box("cbRunScript")->isChecked());
  EXPECT_TRUE(o->box("cbGenTriggerFillKey")->isChecked());
  EXPECT_FALSE(o->box("cnSinhronizeScript")->isChecked());
  EXPECT_TRUE(o->box("cbForcedWrites")->isChecked());
  EXPECT_FALSE(w->gen().options().runScripts);
  EXPECT_TRUE(w->gen().options().forcedWrites);
}

// While a run processes events, the window's controls are disabled, a second press starts
// nothing and the window refuses to close; afterwards everything works again.
TEST_F(GenWindow, ACommandPressedDuringARunDoesNothing) {
  addProject();
  addTable(1, 0, "GOODS");
  TfmGenDB* w = openGen();
  QPointer<TfmGenDB> alive(w);
  bool disabled = false, nestedRan = true;
  QTimer::singleShot(0, [&] {
    disabled = !w->strip()->isEnabled() && !w->pcPages()->isEnabled();
    nestedRan = w->runCommand([&] { w->gen().run(); });
    w->subWindow()->close();
  });
  EXPECT_TRUE(w->runCommand([&] { w->gen().run(); }));
  QApplication::processEvents();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(disabled);
  EXPECT_FALSE(nestedRan);
  EXPECT_TRUE(w->strip()->isEnabled());
  int totals = 0;
  for (const std::string& l : log.texts())
    totals += l == "Количество ошибок: 0";
  EXPECT_EQ(totals, 1);
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), std::vector<std::string>{"3"});
  click(w, "sbCheckAll");
  EXPECT_EQ(rows(meta, "select ISISPOLZ from TABLES"), std::vector<std::string>{"Y"});
}

// The catalogue's order is its grid's: the stored grid state sorts it when the window
// opens, a click on a title sorts it anew (the row being typed posted first), and the order
// holds across project changes.
TEST_F(GenWindow, TheCatalogueFollowsItsGridsSorting) {
  auto& settings = settingsStore.emplace(ui.prompter, fs, "ini.fdb");
  framework::SettingsStore& store = *settings;
  store.setLoginStoreName(settings.database());
  store.setStoreName(settings.database());
  store.setUser("SYSDBA", "masterkey");
  // As the grid saves it: an entry per column.
  framework::TMyEhGridRepozitor_Collection state;
  state.items.push_back({false, false, "SORTTBL", "", 0, framework::SortMarker::None, true, 60});
  state.items.push_back({false, false, "TABLENAME", "", 1, framework::SortMarker::Up, true, 120});
  store.connect();
  store.selectProgram("klonar");
  store.selectSection("TfmGenDB.deTables");
  store.writeText(framework::xml::toXmlText(state));

  addProject();
  addTable(1, 0, "B");
  addTable(2, 1, "C");
  addTable(3, 2, "A");
  meta.execute({"insert into PROJECT (PROJECTID, NAMEPROJECT) values (2, 'Второй')"});
  TfmGenDB* w = openGen();
  EXPECT_EQ(catalogueNames(w), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(w->deTables()->column("TABLENAME")->width, 120);
  // A row being typed is posted before a title click reopens the catalogue.
  db::DataSet& t = w->gen().catalogue();
  t.append();
  t["TABLENAME"].setText("D");
  t["SORTTBL"].setInt(5);
  QHeaderView* h = w->deTables()->header();
  QPoint sortTitle(h->sectionViewportPosition(columnOf(w->deTables(), "SORTTBL")) + 5, 5);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, sortTitle);
  EXPECT_EQ(catalogueNames(w), (std::vector<std::string>{"B", "C", "A", "D"}));
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, sortTitle);
  EXPECT_EQ(catalogueNames(w), (std::vector<std::string>{"D", "A", "C", "B"}));
  w->gen().projects().setRecNo(2);
  EXPECT_TRUE(catalogueNames(w).empty());
  w->gen().projects().setRecNo(1);
  EXPECT_EQ(catalogueNames(w), (std::vector<std::string>{"D", "A", "C", "B"}));
  closeAll();
}

// A settings store that cannot be opened keeps no window from opening: the generation
// window opens with its default layout and says once, for the whole session, that
// layouts are not saved; closing and opening it again, and the table copy window, say
// nothing more, and nothing is written anywhere.
TEST_F(GenWindow, ASettingsStoreThatCannotBeOpenedIsToldOnceAndTheWindowsOpen) {
  std::string missing = (dir.path() / "klonar_ini.fdb").string();
  framework::SettingsStore& store = *settingsStore.emplace(ui.prompter, fs);
  store.setLoginStoreName(missing);
  store.setUser("SYSDBA", "masterkey");
  addProject();
  addTable(1, 0, "GOODS");

  TfmGenDB* w = openGen();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->gen().catalogue().recordCount(), 1);
  ASSERT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_EQ(ui.prompter.shown()[0], "message: " + store.unavailableText());
  EXPECT_NE(store.unavailableText().find(missing), std::string::npos);
  closeAll();
  w = openGen();
  EXPECT_TRUE(w->isVisible());
  TMDIChild::Create<TfmCopyTable>(&frame, services);
  closeAll();
  EXPECT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The edit buttons of the project and script grids put the chosen file or folder into the
// cell; a cancelled dialog changes nothing.
TEST_F(GenWindow, EditButtonsPutTheChosenValueIntoTheCell) {
  addProject();
  addScript(1, "old.sql", "");
  TfmGenDB* w = openGen();
  struct Case {
    GenGrid* grid;
    const char* field;
    std::string chosen;  // "" : cancelled
    std::string expected;
  } cases[] = {
      {w->deProjects(), "OLDALIASNAME", "/data/old.gdb", "/data/old.gdb"},
      {w->deProjects(), "NEWUPDATEDIRECTORY", "/data/upd", "/data/upd"},
      {w->deProjects(), "ALIASNAME", "", newDb.path()},
      {w->deScripts(), "SCRIPTFILENAME", "/data/s.sql", "/data/s.sql"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    QModelIndex cell = c.grid->model()->index(0, columnOf(c.grid, c.field));
    c.grid->view()->setCurrentIndex(cell);
    c.grid->view()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(c.grid->view()->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    auto* button = editor->findChild<QAction*>("editButton");
    ASSERT_NE(button, nullptr);
    if (!c.chosen.empty()) ui.prompter.queuePath(c.chosen);
    button->trigger();
    QApplication::processEvents();
    c.grid->postPending();
    EXPECT_EQ(c.grid->dataSet()->field(c.field).asText(), c.expected);
  }
  EXPECT_EQ(rows(meta, "select OLDALIASNAME || '|' || NEWUPDATEDIRECTORY from PROJECT"),
            std::vector<std::string>{"/data/old.gdb|/data/upd"});
  EXPECT_EQ(rows(meta, "select SCRIPTFILENAME from SCRIPTFILES"),
            std::vector<std::string>{"/data/s.sql"});
}

// Bad input gives the log lines or the box of the core, the window stays usable and the
// metadata database keeps what it held.
TEST_F(GenWindow, BadInputLeavesTheWindowUsableAndTheMetadataAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> setup;  // SQL on the metadata database
    const char* button;
    std::string expected;  // a log line, or "box: " and the start of an error box
  } cases[] = {
      {"old database missing",
       {"update PROJECT set OLDALIASNAME = '/nowhere/old.fdb'"},
       "sbCopy",
       "Connect False"},
      {"filter not SQL",
       {"insert into TABLESFILTERS (TABLEID, TABLEFILTERID, FILTERTABLE) values (1, 1, 'no sql')"},
       "sbCopy",
       "Не открылась таблица GOODS в источнике."},
      {"missing table",
       {"update TABLES set TABLENAME = 'NOSUCH'"},
       "sbCopy",
       "Не открылась таблица NOSUCH в источнике."},
      {"script file missing",
       {"insert into SCRIPTFILES (SCRIPTFILEID, PROJECTID, SCRIPTFILENAME, ISISPOLZ) values (1, 1, "
        "'/nowhere/s.sql', 'Y')"},
       "sbSynhronizeScr",
       "box: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    meta.execute({"delete from TABLESFILTERS", "delete from SCRIPTFILES", "delete from TABLES",
                  "delete from PROJECT"});
    addProject();
    addTable(1, 0, "GOODS");
    meta.execute(c.setup);
    auto before = rows(meta, "select * from TABLES");
    auto projectBefore = rows(meta, "select * from PROJECT");
    TfmGenDB* w = openGen();
    log.clear();
    ui.prompter.clearShown();
    click(w, c.button);
    std::string expected = c.expected;
    if (expected.rfind("box: ", 0) == 0) {
      ASSERT_EQ(ui.prompter.shown().size(), 1u);
      EXPECT_EQ(ui.prompter.shown()[0].rfind("error: ", 0), 0u) << ui.prompter.shown()[0];
    } else {
      auto lines = log.texts();
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
          << "no line " << expected;
    }
    EXPECT_TRUE(w->strip()->isEnabled());
    EXPECT_TRUE(w->pcPages()->isEnabled());
    EXPECT_EQ(rows(meta, "select * from TABLES"), before);
    EXPECT_EQ(rows(meta, "select * from PROJECT"), projectBefore);
    closeAll();
  }
}

}  // namespace

namespace {

// "План" writes the plan of the current project to the log and leaves both databases as
// they were.
TEST_F(GenWindow, PlanWritesTheReportAndChangesNothing) {
  addProject();
  addTable(1, 0, "GOODS");
  auto oldBefore = rows(oldDb, "select * from GOODS order by 1");
  auto newBefore = rows(newDb, "select count(*) from GOODS");
  TfmGenDB* w = openGen();
  log.clear();
  click(w, "sbPlan");
  auto lines = log.texts();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("План генерации: проект 1", 0), 0u) << lines[0];
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("GOODS") != std::string::npos &&
                                  l.find(" 3 ") != std::string::npos;
                         }),
            lines.end());
  EXPECT_EQ(rows(oldDb, "select * from GOODS order by 1"), oldBefore);
  EXPECT_EQ(rows(newDb, "select count(*) from GOODS"), newBefore);
  EXPECT_EQ(accessibleName(w->button("sbPlan")), "План");
}

}  // namespace
