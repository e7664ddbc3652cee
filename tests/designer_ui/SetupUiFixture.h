#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "designer/ui/SetupCommands.h"
#include "designer/ui/SetupTableGrid.h"
#include "designer/ui/TfmSelect_Proj_Setup.h"
#include "framework/TextLog.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/QtPrompter.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TMDIChild.h"
#include "framework/ui/TdmApps.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

namespace klonar::test {

// A prompter that also records which chooser was shown ("file: <initial>", "folder:
// <initial>") among the boxes.
class ChooserPrompter : public framework::ScriptedPrompter {
 public:
  std::optional<framework::ChosenFile> chooseOpenFile(const framework::FileChoice& c) override {
    choosers.push_back("file: " + c.initialPath);
    return ScriptedPrompter::chooseOpenFile(c);
  }
  std::optional<std::string> chooseFolder(std::string_view initial,
                                          std::string_view title) override {
    choosers.push_back("folder: " + std::string(initial));
    return ScriptedPrompter::chooseFolder(initial, title);
  }
  std::vector<std::string> choosers;
};

// The installation windows over a metadata database with two projects ("Склад" 1 and
// "Бухгалтерия" 2) and two types (1 a file type, 2 a folder type), in a shown frame, with
// the commands of the menu "Инсталляция" and the shared data module for the tool bar's
// dataset actions.
class SetupUi : public ::testing::Test {
 protected:
  SetupUi()
      : db(shell::MetadataSchema::statements()),
        conn(db.connect()),
        installer(*conn, fs, prompter, events),
        commands(&frame, *conn, installer, log) {
    framework::ui::setUiPrompter(&prompter);
    framework::ui::setUiFileSystem(&fs);
    db.execute(
        {"insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
         "values (1, 'Склад', 'sklad')",
         "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
         "values (2, 'Бухгалтерия', 'buh')",
         "insert into TYPEDIRINST values (1, 'Программа', 'exe', 'Y')",
         "insert into TYPEDIRINST values (2, 'Каталог', '', 'N')"});
    apps.setFrame(&frame);
    frame.resize(1100, 760);
    frame.show();
    activate();
  }
  ~SetupUi() override {
    apps.setFrame(nullptr);
    for (QMdiSubWindow* s : frame.subWindowList())
      delete s;
    framework::ui::setUiPrompter(nullptr);
    framework::ui::setUiFileSystem(nullptr);
  }

  // Runs `act` on the project selection window as soon as it is shown modally.
  void whenSelectionShown(std::function<void(designer::ui::TfmSelect_Proj_Setup&)> act) {
    QTimer::singleShot(0, [act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* s = qobject_cast<designer::ui::TfmSelect_Proj_Setup*>(w);
        if (!s || !s->isVisible()) continue;
        QPointer<designer::ui::TfmSelect_Proj_Setup> shown(s);
        QApplication::processEvents();
        act(*s);
        QApplication::processEvents();
        if (shown && shown->isVisible()) {
          ADD_FAILURE() << "the selection window is still open";
          shown->cancel();
        }
        return;
      }
      ADD_FAILURE() << "the selection window is not shown";
    });
  }
  // Selects a project through the selection window ("Выбрать").
  void select(std::int64_t projectId) {
    whenSelectionShown([projectId](designer::ui::TfmSelect_Proj_Setup& w) {
      w.grid().dataSet().locate("PROJECTID", db::Value::integer(projectId));
      w.select();
    });
    commands.chooseProject();
    activate();
  }
  // The frame becomes the active window again (after a modal one).
  void activate() {
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  template <class W>
  W* window() {
    for (framework::ui::TMDIChild* w : framework::ui::TMDIChild::documentWindows(&frame))
      if (auto* found = qobject_cast<W*>(w)) return found;
    return nullptr;
  }
  // The titles of the columns a grid shows, in the order shown.
  static std::vector<std::string> shownTitles(designer::ui::SetupTableGrid& grid) {
    std::vector<std::string> out;
    QHeaderView* h = grid.grid()->view()->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
      int logical = h->logicalIndex(v);
      if (!h->isSectionHidden(logical))
        out.push_back(grid.grid()->columnTitle(logical).toStdString());
    }
    return out;
  }
  // The column values of a grid's rows, as shown.
  static std::vector<std::string> column(designer::ui::SetupTableGrid& grid, const char* field) {
    std::vector<std::string> out;
    db::DataSet& ds = grid.dataSet();
    for (int r = 0; r < ds.recordCount(); ++r)
      out.push_back(ds.valueAt(r, ds.field(field).index()).text());
    return out;
  }
  // Key presses of a text, as a keyboard of any layout sends them (QTest knows ASCII only).
  static void keys(QWidget* to, const QString& text) {
    for (QChar c : text) {
      Qt::Key key = c == '\n' ? Qt::Key_Return : Qt::Key_unknown;
      QString t = c == '\n' ? QString("\r") : QString(c);
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
      QApplication::sendEvent(to, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
      QApplication::sendEvent(to, &release);
    }
  }
  // Types a cell's new text as a user does: the cell's editor, the text, Enter.
  static void typeInto(designer::ui::SetupTableGrid& grid, const char* field, const QString& text) {
    QTableView* view = grid.grid()->view();
    db::DataSet& ds = grid.dataSet();
    QModelIndex cell = view->model()->index(ds.currentRow(), ds.field(field).index());
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != view) << "no editor for " << field;
    keys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor's text is stored after its key press
  }
  // The tool bar's dataset action on the focused grid.
  void toolbar(const char* action, designer::ui::SetupTableGrid& grid) {
    grid.grid()->view()->setFocus();
    apps.updateActions();
    ASSERT_TRUE(apps.action(action)->isEnabled()) << action;
    apps.action(action)->trigger();
  }
  // Moves the focus to another control of the same window.
  static void focusAway(QWidget* to) {
    to->setFocus();
    QApplication::processEvents();
  }

  // Widgets need the application first.
  bool appReady = (qtApp(), true);
  ChooserPrompter prompter;
  TempDatabase db;
  std::unique_ptr<db::Connection> conn;
  platform::TempDriveFileSystem fs;
  framework::ui::QtEvents events;
  framework::TextLog log;
  QMdiArea frame;
  framework::ui::TdmApps apps;
  designer::InstallerBuilder installer;
  designer::ui::SetupCommands commands;
};

}  // namespace klonar::test
