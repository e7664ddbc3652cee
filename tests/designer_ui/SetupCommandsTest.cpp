#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <fstream>

#include "base/Text.h"

#include "designer/ui/DBEdit.h"
#include "designer/ui/TfmGeneralInfo_Setup.h"
#include "designer/ui/TfmGroup_Setup.h"
#include "designer_ui/SetupUiFixture.h"
#include "framework/SettingsSchema.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"
#include "shell/ui/TfmPasswKlonar.h"

using namespace klonar;
using namespace klonar::designer::ui;
using klonar::test::SetupUi;

namespace {

using Commands = SetupUi;

TEST_F(Commands, WithoutAProjectTheGuardAsksForOneAndOpensOnlyOnOk) {
  whenSelectionShown([](TfmSelect_Proj_Setup& w) { w.cancel(); });
  commands.showGroups();
  EXPECT_EQ(prompter.shown(), std::vector<std::string>{"error: Не выбран проект"});
  EXPECT_EQ(window<TfmGroup_Setup>(), nullptr);

  // The list shown once stays open: a project counts as selected from then on.
  prompter.clearShown();
  commands.showGeneralInfo();
  EXPECT_TRUE(prompter.shown().empty());
  ASSERT_NE(window<TfmGeneralInfo_Setup>(), nullptr);
  EXPECT_EQ(installer.dmSetup().selectedProjectId(), 1);
}

TEST_F(Commands, TheSelectionConfirmedOpensTheWindowForTheChosenProject) {
  whenSelectionShown([](TfmSelect_Proj_Setup& w) {
    // The list opens with its first project current; typing searches the current column.
    EXPECT_EQ(w.grid().dataSet().field("PROJECTID").asInt(), 1);
    QTableView* view = w.deBrows()->view();
    view->setCurrentIndex(view->model()->index(0, w.grid().columnOf("NAMEPROJECT")));
    keys(view, "бух");
    EXPECT_EQ(w.grid().dataSet().field("PROJECTID").asInt(), 2);
    // A double click on a row is "Выбрать".
    QRect cell = view->visualRect(view->currentIndex());
    ASSERT_FALSE(cell.isEmpty());
    // What a person's double click sends: a click, then the second press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  });
  commands.showGroups();
  auto* groups = window<TfmGroup_Setup>();
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->projectId(), 2);
}

// "Новый проект" numbers the new project as the generation window does; what is typed is
// its name, and "Выбрать" stores and selects it.
TEST_F(Commands, TheSelectionCreatesANumberedProject) {
  db.execute({"insert into PROJECT (PROJECTID, NAMEPROJECT) values (5, 'Касса')"});
  whenSelectionShown([this](TfmSelect_Proj_Setup& w) {
    w.bbNew()->click();
    QWidget* editor = w.deBrows()->view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    keys(editor, "Склад-2");
    w.bbOk()->click();
  });
  commands.chooseProject();
  EXPECT_EQ(db.scalar("select NAMEPROJECT from PROJECT where PROJECTID = 6"), "Склад-2");
  EXPECT_EQ(installer.dmSetup().selectedProjectId(), 6);
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
}

TEST_F(Commands, AnOpenGroupWindowKeepsShowingTheFirstProject) {
  db.execute({"insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
              "insert into GROUPSETUP values (1, 2, 'Отчёты', 'N', 'N')"});
  select(1);
  commands.showGroups();
  TfmGroup_Setup* first = window<TfmGroup_Setup>();
  ASSERT_NE(first, nullptr);
  select(2);
  EXPECT_EQ(installer.dmSetup().selectedProjectId(), 2);
  commands.showGroups();
  EXPECT_EQ(window<TfmGroup_Setup>(), first);
  EXPECT_EQ(frame.activeSubWindow(), first->subWindow());
  EXPECT_EQ(first->projectId(), 1);
  EXPECT_EQ(column(first->groups(), "GROUPSETUPNAME"), std::vector<std::string>{"Программа"});
  EXPECT_EQ(framework::ui::TMDIChild::documentWindows(&frame).size(), 1u);
}

TEST_F(Commands, AProjectDeletedInTheSelectionLeavesItsOpenGroupWindowUsable) {
  select(1);
  commands.showGroups();
  TfmGroup_Setup* groups = window<TfmGroup_Setup>();
  ASSERT_NE(groups, nullptr);
  whenSelectionShown([](TfmSelect_Proj_Setup& w) {
    db::DataSet& list = w.grid().dataSet();
    ASSERT_TRUE(list.locate("PROJECTID", db::Value::integer(1)));
    list.remove();
    EXPECT_EQ(list.field("PROJECTID").asInt(), 2);
    w.select();
  });
  commands.chooseProject();
  activate();
  EXPECT_EQ(db.scalar("select count(*) from PROJECT where PROJECTID = 1"), "0");
  EXPECT_EQ(installer.dmSetup().selectedProjectId(), 2);
  // The window keeps its project; the designer enforces no link to the project row.
  toolbar("acDataSetAppend", groups->groups());
  typeInto(groups->groups(), "GROUPSETUPNAME", "Программа");
  groups->groups().leave();
  EXPECT_EQ(db.scalar("select PROJECTID || ':' || GROUPSETUPID from GROUPSETUP"), "1:1");
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
}

TEST_F(Commands, GeneralInformationCancelDiscardsTheNewRowAndSelectStoresIt) {
  select(2);
  db::DataSet& info = installer.dmSetup().generalInfo();
  auto fill = [&](const QString& name) {
    commands.showGeneralInfo();
    TfmGeneralInfo_Setup* w = window<TfmGeneralInfo_Setup>();
    EXPECT_EQ(w->pcMain()->count(), 4);
    EXPECT_EQ(w->edits().size(), 13u);
    // A project without a row shows empty fields over a new row of its own.
    for (DBEdit* e : w->edits())
      EXPECT_TRUE(e->text().isEmpty()) << e->fieldName();
    EXPECT_EQ(info.state(), db::DataSet::State::Insert);
    EXPECT_EQ(info.field("PROJECTID").asInt(), 2);
    keys(w->edits()[0], name);
    return w;
  };
  fill("Бухгалтерия 2.0")->bbCancel()->click();
  QApplication::processEvents();
  EXPECT_EQ(window<TfmGeneralInfo_Setup>(), nullptr);
  EXPECT_EQ(db.scalar("select count(*) from GENERALINFO"), "0");

  fill("Бухгалтерия 3.0")->bbOk()->click();
  QApplication::processEvents();
  EXPECT_EQ(window<TfmGeneralInfo_Setup>(), nullptr);
  EXPECT_EQ(db.scalar("select PRODUCTNAME from GENERALINFO where PROJECTID = 2"),
            "Бухгалтерия 3.0");

  // Opening again shows the stored row, and edits it.
  commands.showGeneralInfo();
  TfmGeneralInfo_Setup* w = window<TfmGeneralInfo_Setup>();
  EXPECT_EQ(w->edits()[0]->text(), "Бухгалтерия 3.0");
  keys(w->edits()[1], "3.0.1");
  w->bbOk()->click();
  QApplication::processEvents();
  EXPECT_EQ(db.scalar("select PRODUCTVERSION from GENERALINFO where PROJECTID = 2"), "3.0.1");
  EXPECT_EQ(db.scalar("select count(*) from GENERALINFO"), "1");
  EXPECT_TRUE(prompter.shown().empty());
}

// Closing the window by its frame (or from the menu) stores what was typed, as every
// document window does; a new row nobody typed into is not stored.
TEST_F(Commands, ClosingGeneralInformationOtherwiseStoresWhatWasTyped) {
  select(2);
  commands.showGeneralInfo();
  ASSERT_TRUE(window<TfmGeneralInfo_Setup>()->subWindow()->close());
  QApplication::processEvents();
  EXPECT_EQ(db.scalar("select count(*) from GENERALINFO"), "0");

  commands.showGeneralInfo();
  TfmGeneralInfo_Setup* w = window<TfmGeneralInfo_Setup>();
  keys(w->edits()[0], "Бухгалтерия 4.0");
  ASSERT_TRUE(w->subWindow()->close());
  QApplication::processEvents();
  EXPECT_EQ(window<TfmGeneralInfo_Setup>(), nullptr);
  EXPECT_EQ(db.scalar("select PRODUCTNAME from GENERALINFO where PROJECTID = 2"),
            "Бухгалтерия 4.0");
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(Commands, CreatingTheInstallerFromTheMenuWritesBesideTheDesigner) {
  ASSERT_TRUE(fs.createDirectories("C:\\src"));
  ASSERT_TRUE(fs.writeFile("C:\\src\\prog.exe", "MZ"));
  db.execute(
      {"insert into GENERALINFO (PROJECTID, PRODUCTNAME, INSTALLLOCATION) "
       "values (1, 'Склад', 'Install\\Sklad')",
       "insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
       "insert into COPYFILES values (1, 1, 1, 'C:\\src\\prog.exe', '{INSTALLDIR}', 1)"});
  installer.setDesignerFolder("C:\\Klonar");
  select(1);
  commands.buildInstaller();
  EXPECT_TRUE(fs.isFile("C:\\Klonar\\Installs\\sklad.isr"));
  EXPECT_TRUE(fs.isFile("C:\\Klonar\\Installs\\Install\\Sklad\\Files\\{INSTALLDIR}\\prog.exe"));
  std::vector<std::string> lines = log.texts();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "==== Начало создания инсталляции ====");
  EXPECT_EQ(lines.back(), "Количество ошибок: 0");
  EXPECT_FALSE(log.barsVisible());
  EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace

namespace {

TEST(SetupMenu, TheNineCommandsWorkOnceAUserIsLoggedIn) {
  test::qtApp();
  test::TempDatabase meta{shell::MetadataSchema::statements()};
  test::TempDatabase settings{framework::SettingsSchema::statements()};
  platform::TempFolder dir;
  shell::ui::KlonarShell::Options o;
  o.paths = shell::ui::ShellPaths::in(dir.path().string());
  framework::ScriptedPrompter prompter;
  platform::LocalFileSystem fs;
  o.prompter = &prompter;
  o.fs = &fs;
  o.exit = [](int) {};
  o.showLogin = [](shell::ui::TfmPasswKlonar& d) {
    d.show();
    d.edUser()->setText("sysdba");
    d.bbOk()->click();
  };
  o.commandInstallers.push_back(&SetupCommands::install);
  std::ofstream(o.paths.listFile, std::ios::binary)
      << text::toCp1251("Метаданные|" + meta.path() + "|Да|" + dir.path().string() + "||" +
                        settings.path())
      << "\r\n";
  shell::ui::KlonarShell shell(o);
  shell.start();
  QApplication::processEvents();
  shell::ui::TdmKlonars* dm = shell.dmKlonars();
  ASSERT_NE(dm, nullptr);
  for (const char* name : {"acSetupSelectProject", "acSetupMainInfo", "acSetupGroups",
                           "acSetupDialogs", "acSetupModules", "acSetupCreate", "acSetupAllModules",
                           "acSetupAllDialogs", "acSetupTypesDirInst"})
    EXPECT_TRUE(dm->action(name)->isEnabled()) << name;
  EXPECT_FALSE(dm->action("acKlonarGenBD")->isEnabled());
  // The menu entry opens the catalogue window in the main frame.
  shell.mainWindow()->action("acMenuTypesDirInst")->trigger();
  auto windows = framework::ui::TMDIChild::documentWindows(shell.mainWindow()->workspace());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->windowTitle(), "Типы файлов или каталогов");
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
}

}  // namespace
