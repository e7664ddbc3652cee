#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "db/DataSet.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/FieldInput.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TdmApps.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework_ui/UiTestSupport.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

// A grid window over the table P, as the designer shows its project table.
class Projects : public TfmChildEhBrows {
  Q_OBJECT

 public:
  explicit Projects(db::Connection& cn) {
    setWindowTitle("Проекты");
    iqBrows().setConnection(&cn);
    iqBrows().setCommandText("select PROJECTID, NAME, CREATED, KIND, NOTE from P");
  }
  void OpenData() override {
    TfmChildEhBrows::OpenData();
    openGrid();
  }
};

// Error boxes that are real modal windows, as the program's are: each takes the focus from
// the window behind it for a moment.
class ModalBoxes : public ScriptedPrompter {
 public:
  void errorBox(std::string_view text) override {
    ScriptedPrompter::errorBox(text);
    QMessageBox box(QMessageBox::Critical, "", QString::fromUtf8(text.data(), text.size()));
    QTimer::singleShot(0, &box, &QMessageBox::accept);
    box.exec();
  }
};

// A document window without a grid.
class Plain : public TMDIChild {
  Q_OBJECT
};

// The designer's frame as far as the grid needs it: a main window with the tool bar of the
// dataset actions over a workspace of document windows.
class GridEditing : public ::testing::Test {
 protected:
  GridEditing()
      : db({"CREATE TABLE P (PROJECTID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), "
            "CREATED DATE, KIND CHAR(1), NOTE VARCHAR(30))",
            "INSERT INTO P VALUES (1, 'first', '01.02.2005', 'Y', 'a')",
            "INSERT INTO P VALUES (2, 'second', '02.02.2005', 'N', 'b')",
            "INSERT INTO P VALUES (3, 'third', '03.02.2005', 'Y', 'c')"}),
        cn(db.connect()) {
    frame = new QMdiArea(&main);
    main.setCentralWidget(frame);
    tools = main.addToolBar("Панель инструментов");
    for (const char* name : {"acDataSetInsert", "acDataSetAppend", "acDataSetPost",
                             "acDataSetCancel", "acDataSetNext"})
      tools->addAction(apps.action(name));
    apps.setFrame(frame);
    apps.installShortcuts(&main);
    main.resize(900, 600);
    main.show();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
  }
  ~GridEditing() override {
    apps.setFrame(nullptr);
    for (QMdiSubWindow* s : frame->subWindowList())
      delete s;
  }

  Projects* open() {
    Projects* w = TMDIChild::Create<Projects>(frame, *cn);
    w->subWindow()->resize(700, 300);
    frame->setActiveSubWindow(w->subWindow());
    return w;
  }
  // A click into a cell, as a person selects it.
  static void clickCell(TDBGridEh& grid, int row, int column) {
    QTableView* v = grid.view();
    QRect r = v->visualRect(grid.model()->index(row, column));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Keys typed where the keyboard focus is, one after the other.
  static void type(const QString& text) {
    for (QChar c : text)
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // A tool bar button clicked with the mouse.
  void clickTool(const char* action) {
    QWidget* button = tools->widgetForAction(apps.action(action));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  std::string name(int id) {
    return db.scalar("select NAME from P where PROJECTID = " + std::to_string(id));
  }

  test::ScriptedUi ui;
  test::TempDatabase db;
  std::unique_ptr<db::Connection> cn;
  TdmApps apps;
  QMainWindow main;
  QMdiArea* frame = nullptr;
  QToolBar* tools = nullptr;
};

TEST_F(GridEditing, InsertAndAppendPutTheFocusOnTheNewRowWhereTypingLands) {
  struct Case {
    const char* action;
    int newRow;  // where the new row stands after a click on the second row
  };
  for (const Case& c : {Case{"acDataSetInsert", 1}, Case{"acDataSetAppend", 3}}) {
    SCOPED_TRACE(c.action);
    Projects* w = open();
    TDBGridEh* grid = w->deBrows();
    db::DataSet& ds = w->iqBrows();
    clickCell(*grid, 1, 3);
    ASSERT_EQ(ds.field("PROJECTID").asInt(), 2);
    clickTool(c.action);
    ASSERT_EQ(ds.state(), db::DataSet::State::Insert);
    EXPECT_EQ(ds.currentRow(), c.newRow);
    // The focus cell is the new row's first editable column, and the keyboard is there.
    EXPECT_EQ(grid->view()->currentIndex(), grid->model()->index(c.newRow, 0));
    EXPECT_TRUE(grid->view()->hasFocus());
    type("7");
    press(Qt::Key_Tab);
    type("new");
    press(Qt::Key_Return);
    EXPECT_EQ(ds.state(), db::DataSet::State::Insert);
    EXPECT_TRUE(ui.prompter.shown().empty()) << ui.prompter.shown()[0];
    clickTool("acDataSetPost");
    EXPECT_TRUE(ui.prompter.shown().empty()) << ui.prompter.shown()[0];
    EXPECT_EQ(name(7), "new");
    EXPECT_EQ(name(2), "second");
    EXPECT_EQ(db.scalar("select count(*) from P"), "4");
    db.execute({"DELETE FROM P WHERE PROJECTID = 7"});
    delete w->subWindow();
  }
}

TEST_F(GridEditing, AKeystrokeNeverEditsARowOtherThanTheCurrentOne) {
  Projects* w = open();
  TDBGridEh* grid = w->deBrows();
  db::DataSet& ds = w->iqBrows();
  clickCell(*grid, 0, 1);
  clickTool("acDataSetInsert");
  // Whatever the view is asked, a row that is not the dataset's current one is not edited
  // while the new row is pending.
  DataSetModel* m = grid->model();
  EXPECT_FALSE(m->setData(m->index(1, 1), "overwritten", Qt::EditRole));
  EXPECT_EQ(ds.state(), db::DataSet::State::Insert);
  EXPECT_EQ(ds.currentRow(), 0);
  EXPECT_EQ(ds.valueAt(1, 1).text(), "first");
  clickTool("acDataSetCancel");
  EXPECT_EQ(ds.recordCount(), 3);
  EXPECT_EQ(grid->view()->currentIndex().row(), ds.currentRow());
  EXPECT_EQ(ds.field("PROJECTID").asInt(), 1);
}

TEST_F(GridEditing, TheToolBarActsOnTheLastFocusedGridAndKeepsItsCell) {
  Projects* w = open();
  TDBGridEh* grid = w->deBrows();
  db::DataSet& ds = w->iqBrows();
  clickCell(*grid, 2, 1);
  type("changed");
  press(Qt::Key_Tab);
  ASSERT_EQ(ds.state(), db::DataSet::State::Edit);
  // The keyboard focus leaves the grid and its window (a box came and went, a click on the
  // tool bar): the grid keeps the actions.
  QApplication::focusWidget()->clearFocus();
  ASSERT_EQ(w->focusWidget(), nullptr);
  apps.updateActions();
  EXPECT_TRUE(apps.action("acDataSetPost")->isEnabled());
  clickTool("acDataSetPost");
  EXPECT_EQ(name(3), "changed");
  EXPECT_EQ(ds.state(), db::DataSet::State::Browse);
  // After the post and the reread, the grid's cell is still the one the user was in.
  EXPECT_EQ(grid->view()->currentIndex(), grid->model()->index(2, 2));
  apps.updateActions();
  EXPECT_TRUE(apps.action("acDataSetInsert")->isEnabled());
  EXPECT_TRUE(apps.action("acDataSetNext")->isEnabled());
  // A document window without a grid takes the actions away from the grid.
  auto* other = TMDIChild::CreateNotChild<Plain>(frame, false);
  frame->setActiveSubWindow(other->subWindow());
  other->setFocus();
  apps.updateActions();
  EXPECT_FALSE(apps.action("acDataSetInsert")->isEnabled());
}

TEST_F(GridEditing, AValueThatCannotBeConvertedIsReportedAndTheEditStaysOpen) {
  struct Boxes : ModalBoxes {
    explicit Boxes(ScriptedPrompter& after) : after_(after) { setUiPrompter(this); }
    ~Boxes() override { setUiPrompter(&after_); }
    ScriptedPrompter& after_;
  } boxes(ui.prompter);
  ScriptedPrompter& prompter = boxes;
  Projects* w = open();
  TDBGridEh* grid = w->deBrows();
  db::DataSet& ds = w->iqBrows();
  clickCell(*grid, 0, 2);
  type("32.13.2005");
  press(Qt::Key_Tab);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0], "error: ConvertError: '32.13.2005' не является датой.");
  // The box has closed; the window is active again (a window manager gives it back).
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "32.13.2005");
  EXPECT_EQ(grid->view()->currentIndex(), grid->model()->index(0, 2));
  // Saving from the tool bar is refused the same way; nothing reaches the server.
  clickTool("acDataSetPost");
  EXPECT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(db.scalar("select CREATED from P where PROJECTID = 1"), "01.02.2005");
  // Corrected, it is saved.
  editor->setText("15.02.2005");
  clickTool("acDataSetPost");
  EXPECT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(ds.state(), db::DataSet::State::Browse);
  EXPECT_EQ(db.scalar("select CREATED from P where PROJECTID = 1"), "15.02.2005");
}

TEST(FieldInput, TypedTextIsCheckedAgainstTheFieldsType) {
  db::DataSet ds;
  ds.addField({"D", "", "", db::FieldType::Timestamp});
  ds.addField({"I", "", "", db::FieldType::Integer});
  ds.addField({"N", "", "", db::FieldType::Numeric, 8, -2});
  ds.addField({"S", "", "", db::FieldType::VarChar, 10});
  ds.createDataSet();
  ds.append();
  struct Case {
    const char* field;
    const char* typed;
    const char* refusal;  // "" when the text is taken
  };
  for (const Case& c :
       {Case{"D", "15.02.2005", ""}, Case{"D", "29.02.2005", "'29.02.2005' не является датой"},
        Case{"D", "15.02.2005 10:30", ""}, Case{"D", "вчера", "'вчера' не является датой"},
        Case{"I", "42", ""}, Case{"I", "12x", "'12x' не является числом"}, Case{"N", "1,25", ""},
        Case{"N", "1.2.3", "'1.2.3' не является числом"}, Case{"S", "12x", ""},
        Case{"I", "  ", ""}}) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    db::Field& f = ds.field(c.field);
    auto refusal = FieldInput::refusal(f, c.typed);
    if (*c.refusal) {
      EXPECT_EQ(refusal, "ConvertError: " + std::string(c.refusal) + ".");
      EXPECT_THROW(FieldInput::assign(f, c.typed), Error);
    } else {
      EXPECT_FALSE(refusal) << *refusal;
      FieldInput::assign(f, c.typed);
      EXPECT_EQ(f.isNull(), std::string(c.typed) == "  ");
    }
  }
}

}  // namespace

#include "GridEditingTest.moc"
