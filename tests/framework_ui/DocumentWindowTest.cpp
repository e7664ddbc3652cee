#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "framework/ErrorCatalogue.h"
#include "framework/SettingsStore.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TdmApps.h"
#include "framework/ui/TfmCalendar.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework/ui/TfmLog.h"
#include "framework/ui/TfmSQLText.h"
#include "framework/ui/TfmWindowList.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/LocalFileSystem.h"
#include "support/ScopedUiSettingsStore.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

class OneWindow : public TMDIChild {
  Q_OBJECT

 public:
  void OpenData() override {
    TMDIChild::OpenData();
    ++opened;
  }
  static inline int opened = 0;
};

class ManyWindow : public TMDIChild {
  Q_OBJECT

 public:
  ManyWindow() { ManiWin = true; }
};

// A document window with an edit field, whose own keys (Ctrl+K cuts to the end of the
// line) the program's short cuts overrule, all but Ctrl+A, and a button.
class EditWindow : public TMDIChild {
  Q_OBJECT

 public:
  EditWindow() {
    ManiWin = true;
    edit = new QLineEdit("текст", this);
    button = new QPushButton("Кнопка", this);
    grid = new QTableWidget(3, 2, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(button);
    layout->addWidget(grid);
  }
  QLineEdit* edit;
  QPushButton* button;
  QTableWidget* grid;
};

class FailingWindow : public TMDIChild {
  Q_OBJECT

 public:
  void OpenData() override { throw Error(ErrorKind::Database, "нет таблицы"); }
};

class DocumentWindows : public ::testing::Test {
 protected:
  DocumentWindows() { frame.resize(900, 700); }
  test::ScriptedUi ui;
  std::optional<test::ScopedUiSettingsStore> settingsStore;
  QMdiArea frame;
};

TEST_F(DocumentWindows, OneWindowPerClassUnlessManiWin) {
  OneWindow::opened = 0;
  OneWindow* first = TMDIChild::Create<OneWindow>(&frame);
  ManyWindow* many = TMDIChild::Create<ManyWindow>(&frame);
  frame.setActiveSubWindow(many->subWindow());
  OneWindow* again = TMDIChild::Create<OneWindow>(&frame);
  EXPECT_EQ(again, first);
  EXPECT_EQ(OneWindow::opened, 1);
  EXPECT_EQ(frame.activeSubWindow(), first->subWindow());
  ManyWindow* second = TMDIChild::Create<ManyWindow>(&frame);
  EXPECT_NE(second, many);
  EXPECT_EQ(TMDIChild::documentWindows(&frame).size(), 3u);
  // A window made with NotChildWin is always new and not in the frame.
  OneWindow* loose = TMDIChild::CreateNotChild<OneWindow>(&frame, true);
  EXPECT_NE(loose, first);
  EXPECT_EQ(loose->subWindow(), nullptr);
  EXPECT_TRUE(loose->isWindow());
  EXPECT_EQ(TMDIChild::documentWindows(&frame).size(), 3u);
  delete loose;
}

TEST_F(DocumentWindows, AWindowWhoseDataFailsIsNotMade) {
  EXPECT_THROW(TMDIChild::Create<FailingWindow>(&frame), Error);
  EXPECT_TRUE(TMDIChild::documentWindows(&frame).empty());
}

TEST_F(DocumentWindows, PlacementIsKeptPerScreenSize) {
  auto& settings =
      settingsStore.emplace(ui.prompter, platform::LocalFileSystem::instance(), "test.fdb");
  SettingsStore& store = *settings;
  store.setLoginStoreName(settings.database());
  store.setUser("SYSDBA", "masterkey");
  frame.show();
  OneWindow* w = TMDIChild::Create<OneWindow>(&frame);
  w->subWindow()->setGeometry(30, 40, 300, 200);
  QRect placed = w->subWindow()->geometry();
  w->subWindow()->close();
  QApplication::processEvents();
  ScreenSize screen = TMDIChild::screenSize(&frame);
  std::string key =
      "OneWindow(" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ").";
  store.connect();
  store.selectProgram("klonar");
  store.selectSection("OneWindow.Form");
  store.readKeys();
  EXPECT_EQ(store.readValue(key + "WindowState"), "wsNormal");
  EXPECT_EQ(store.readValue(key + "Width"), std::to_string(placed.width()));
  // The window opens where it was.
  OneWindow* back = TMDIChild::Create<OneWindow>(&frame);
  EXPECT_EQ(back->subWindow()->geometry(), placed);
  EXPECT_TRUE(ui.prompter.shown().empty());
  delete back->subWindow();
}

TEST_F(DocumentWindows, RejectedChangesAreReportedThroughTheCatalogue) {
  test::TempDatabase db({"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(5))",
                         "INSERT INTO T VALUES (1, 'x')", "INSERT INTO T VALUES (2, 'y')"});
  auto cn = db.connect();
  TfmChildEhBrows* w = TMDIChild::Create<TfmChildEhBrows>(&frame);
  w->iqBrows().setConnection(cn.get());
  w->iqBrows().setCommandText("select A, B from T");
  w->openGrid();
  db::DataSet& ds = w->iqBrows();
  ds.first();
  ds.edit();
  ds.field("A").setInt(2);  // the key of the other row
  EXPECT_THROW(ds.post(), Abort);
  // Without a catalogue connection the server's text is an error box; the change is gone.
  ASSERT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_NE(ui.prompter.shown()[0].find("error: "), std::string::npos);
  EXPECT_EQ(db.scalar("select count(*) from T where A = 2"), "1");
  EXPECT_EQ(ds.field("A").asInt(), 1);
  delete w->subWindow();
}

// Closing posts the edit in progress, the text of an open cell editor included; a post the
// server refuses keeps the window open with the refusal shown, until the row is mended.
TEST_F(DocumentWindows, ClosingPostsTheEditInProgressOrStaysOpenWhenRefused) {
  test::TempDatabase db({"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(10))",
                         "INSERT INTO T VALUES (1, 'x')", "INSERT INTO T VALUES (2, 'y')"});
  auto cn = db.connect();
  frame.show();
  auto open = [&] {
    auto* w = TMDIChild::Create<TfmChildEhBrows>(&frame);
    w->iqBrows().setConnection(cn.get());
    w->iqBrows().setCommandText("select A, B from T");
    w->openGrid();
    w->iqBrows().first();
    return w;
  };
  TfmChildEhBrows* w = open();
  QTableView* view = w->deBrows()->view();
  QModelIndex cell = view->model()->index(0, 1);
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("набрано");
  EXPECT_TRUE(w->subWindow()->close());
  EXPECT_EQ(db.scalar("select B from T where A = 1"), "набрано");
  EXPECT_TRUE(ui.prompter.shown().empty());

  w = open();
  w->iqBrows().edit();
  w->iqBrows().field("A").setInt(2);  // the key of the other row
  EXPECT_FALSE(w->subWindow()->close());
  QApplication::processEvents();
  EXPECT_EQ(TMDIChild::documentWindows(&frame), std::vector<TMDIChild*>{w});
  ASSERT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_NE(ui.prompter.shown()[0].find("error: "), std::string::npos);
  w->iqBrows().edit();
  w->iqBrows().field("B").setText("снова");
  EXPECT_TRUE(w->subWindow()->close());
  EXPECT_EQ(db.scalar("select B from T where A = 1"), "снова");
}

// A new login closes the windows over the old connection (each posting its edit) and
// leaves the others; one whose post is refused stays, and the answer says so.
TEST_F(DocumentWindows, WindowsOverAConnectionCloseTogetherAndOthersStay) {
  test::TempDatabase db({"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(10))",
                         "INSERT INTO T VALUES (1, 'x')", "INSERT INTO T VALUES (2, 'y')"});
  auto cn = db.connect();
  auto other = db.connect();
  auto browse = [&](db::Connection& c) {
    auto* w = TMDIChild::CreateNotChild<TfmChildEhBrows>(&frame, false);
    w->iqBrows().setConnection(&c);
    w->iqBrows().setCommandText("select A, B from T");
    w->openGrid();
    return w;
  };
  TfmChildEhBrows* first = browse(*cn);
  auto* loose = TMDIChild::Create<TfmCalendar>(&frame);
  TfmChildEhBrows* elsewhere = browse(*other);
  TfmChildEhBrows* second = browse(*cn);
  first->iqBrows().edit();
  first->iqBrows().field("B").setText("первое");
  EXPECT_TRUE(TMDIChild::closeWindowsUsing(&frame, *cn));
  QApplication::processEvents();
  EXPECT_EQ(TMDIChild::documentWindows(&frame), (std::vector<TMDIChild*>{loose, elsewhere}));
  EXPECT_EQ(db.scalar("select B from T where A = 1"), "первое");

  second = browse(*cn);
  second->iqBrows().edit();
  second->iqBrows().field("A").setInt(2);
  EXPECT_FALSE(TMDIChild::closeWindowsUsing(&frame, *cn));
  QApplication::processEvents();
  EXPECT_EQ(TMDIChild::documentWindows(&frame).size(), 3u);
  EXPECT_EQ(ui.prompter.shown().size(), 1u);
  for (TMDIChild* w : TMDIChild::documentWindows(&frame))
    delete w->subWindow();
}

TEST_F(DocumentWindows, TheDesignersLogIsOneDocumentWindowOfTheFrame) {
  TfmLog& log = TfmLog::openInFrame(&frame);
  EXPECT_EQ(&TfmLog::openInFrame(&frame), &log);
  ASSERT_NE(log.subWindow(), nullptr);
  EXPECT_EQ(log.subWindow()->mdiArea(), &frame);
  log.append("строка");
  log.subWindow()->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TfmLog::current(), nullptr);
  TfmLog& fresh = TfmLog::openInFrame(&frame);
  EXPECT_TRUE(fresh.lines().empty());
  delete fresh.subWindow();
}

TEST_F(DocumentWindows, DeleteRecordIsEnabledOnlyWhenItMakesSense) {
  test::TempDatabase db(
      {"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)"});
  auto cn = db.connect();
  TdmApps apps;
  apps.setFrame(&frame);
  frame.show();
  struct Case {
    const char* name;
    const char* sql;
    bool readOnly;
    bool enabled;
  };
  for (const Case& c : {Case{"rows", "select A from T", false, true},
                        Case{"empty", "select A from T where A < 0", false, false},
                        Case{"read-only", "select A from T", true, false}}) {
    SCOPED_TRACE(c.name);
    auto* w = TMDIChild::CreateNotChild<TfmChildEhBrows>(&frame, false);
    w->iqBrows().setConnection(cn.get());
    w->iqBrows().setCommandText(c.sql);
    w->iqBrows().setReadOnly(c.readOnly);
    w->openGrid();
    frame.setActiveSubWindow(w->subWindow());
    w->deBrows()->view()->setFocus();
    w->activateWindow();
    ASSERT_EQ(apps.activeDocument(), w);
    apps.updateActions();
    EXPECT_EQ(apps.action("acDataSetDelete")->isEnabled(), c.enabled);
    delete w->subWindow();
  }
}

TEST_F(DocumentWindows, DeleteRecordAsksAndDeletesOnlyOnYes) {
  test::TempDatabase db({"CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)",
                         "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"});
  auto cn = db.connect();
  TdmApps apps;
  apps.setFrame(&frame);
  auto* w = TMDIChild::Create<TfmChildEhBrows>(&frame);
  w->iqBrows().setConnection(cn.get());
  w->iqBrows().setCommandText("select A from T");
  w->openGrid();
  frame.setActiveSubWindow(w->subWindow());
  w->deBrows()->view()->setFocus();
  ui.prompter.queueAnswer(Answer::No);
  apps.deleteRecord();
  EXPECT_EQ(db.scalar("select count(*) from T"), "2");
  ui.prompter.queueAnswer(Answer::Yes);
  apps.deleteRecord();
  EXPECT_EQ(db.scalar("select count(*) from T"), "1");
  EXPECT_EQ(ui.prompter.shown(),
            (std::vector<std::string>{"yesno: Удалить запись?", "yesno: Удалить запись?"}));
  EXPECT_EQ(ui.prompter.titles()[0], "Удаление");
  // The statement viewer is one document window showing the grid's statement.
  apps.viewSQL(*w->deBrows());
  auto* viewer = static_cast<TfmSQLText*>(TMDIChild::findOpen(&frame, typeid(TfmSQLText)));
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->text().startsWith("select A from T"));
  EXPECT_EQ(viewer->windowTitle(), "SQL-запрос");
  delete viewer->subWindow();
  delete w->subWindow();
}

TEST_F(DocumentWindows, TheProgramsShortCutsWinOverQtsOwnInDocumentWindows) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  TdmApps apps;
  apps.setFrame(area);
  apps.installShortcuts(&main);
  // A command of the main window itself, on a key edit fields keep for selecting all.
  QAction login("Войти под другим именем", &main);
  login.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  main.addAction(&login);
  int logins = 0;
  QObject::connect(&login, &QAction::triggered, [&] { ++logins; });
  main.resize(800, 600);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  TMDIChild::Create<EditWindow>(area);
  auto* second = TMDIChild::Create<EditWindow>(area);
  area->setActiveSubWindow(second->subWindow());
  second->edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second->edit);

  // The modal window a key opens, noted and closed ("" when none opened).
  auto pressed = [&](int key, Qt::KeyboardModifiers mods) {
    QString opened;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = w->metaObject()->className();
        if (auto* list = qobject_cast<TfmWindowList*>(w)) {
          opened += ":" + QString::number(list->grid()->rowCount());
          for (int c : {0, 1})  // the titles of the number and the form's name show whole
            if (list->grid()->columnWidth(c) < list->grid()->horizontalHeader()->sectionSizeHint(c))
              opened += ":clipped";
        }
        w->close();
      }
    });
    closer.start();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    return opened.toStdString();
  };
  EXPECT_EQ(pressed(Qt::Key_W, Qt::ControlModifier), "klonar::framework::ui::TfmWindowList:2");
  EXPECT_EQ(TMDIChild::documentWindows(area).size(), 2u);
  EXPECT_EQ(pressed(Qt::Key_C, Qt::AltModifier), "klonar::framework::ui::TfmCalculator");
  // Ctrl+K opens the calendar instead of cutting the edit field's line.
  second->edit->setCursorPosition(0);
  EXPECT_EQ(pressed(Qt::Key_K, Qt::ControlModifier), "");
  EXPECT_NE(TMDIChild::findOpen(area, typeid(TfmCalendar)), nullptr);
  EXPECT_EQ(second->edit->text(), "текст");
  // Ctrl+A selects all in a text field and in a grid; elsewhere it is the program's.
  area->setActiveSubWindow(second->subWindow());
  second->edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second->edit);
  EXPECT_EQ(pressed(Qt::Key_A, Qt::ControlModifier), "");
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(second->edit->selectedText(), "текст");
  second->grid->setFocus();
  EXPECT_EQ(pressed(Qt::Key_A, Qt::ControlModifier), "");
  EXPECT_EQ(logins, 0);
  EXPECT_EQ(second->grid->selectionModel()->selectedIndexes().size(), 6);
  second->button->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second->button);
  EXPECT_EQ(pressed(Qt::Key_A, Qt::ControlModifier), "");
  EXPECT_EQ(logins, 1);
  for (QMdiSubWindow* s : area->subWindowList())
    delete s;
}

}  // namespace

#include "DocumentWindowTest.moc"
