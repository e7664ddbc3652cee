#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "designer/ui/DBCheckBox.h"
#include "designer/ui/DBMemo.h"
#include "designer/ui/GroupFilesPage.h"
#include "designer/ui/GroupIniPage.h"
#include "designer/ui/GroupMenuPage.h"
#include "designer/ui/LookupDelegate.h"
#include "designer/ui/LookupList.h"
#include "designer/ui/TfmGroup_Setup.h"
#include "designer_ui/SetupUiFixture.h"
#include "framework/ui/EditButtonDelegate.h"

using namespace klonar;
using namespace klonar::designer::ui;
using klonar::framework::ui::EditButtonDelegate;
using klonar::test::SetupUi;

namespace {

class GroupWindow : public SetupUi {
 protected:
  TfmGroup_Setup& open() {
    select(1);
    commands.showGroups();
    TfmGroup_Setup* w = window<TfmGroup_Setup>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Picks a look-up entry in the current row through the drop-down list.
  static void pick(SetupTableGrid& grid, const char* field, int entry) {
    QTableView* view = grid.grid()->view();
    QModelIndex cell =
        view->model()->index(grid.dataSet().currentRow(), grid.dataSet().field(field).index());
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
    QApplication::processEvents();
  }
};

TEST_F(GroupWindow, NewRowsTakeTheirNumbersAndTheCurrentGroupAndGoToTheServerOnLeaving) {
  db.execute({"insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
              "insert into GROUPSETUP values (2, 1, 'Справка', 'N', 'N')",
              "insert into GROUPSETUP values (5, 1, 'Отчёты', 'N', 'N')",
              "insert into COPYFILES values (2, 1, 4, 'C:\\help', '{INSTALLDIR}', 2)"});
  TfmGroup_Setup& w = open();
  SetupTableGrid& groups = w.groups();
  SetupTableGrid& files = w.filesPage().copyFiles();

  toolbar("acDataSetAppend", groups);
  EXPECT_EQ(groups.dataSet().field("GROUPSETUPID").asInt(), 6);
  EXPECT_EQ(groups.dataSet().field("TYPYCALSETUP").asText(), "N");
  EXPECT_EQ(groups.dataSet().field("MINIMALSETUP").asText(), "N");
  typeInto(groups, "GROUPSETUPNAME", "Данные");
  // The tabs follow the new group at once: it has no files yet.
  EXPECT_TRUE(files.dataSet().isEmpty());

  toolbar("acDataSetAppend", files);  // the focus leaves the group grid: the group is posted
  EXPECT_EQ(db.scalar("select GROUPSETUPNAME from GROUPSETUP where GROUPSETUPID = 6"), "Данные");
  EXPECT_EQ(files.dataSet().field("COPYFILESID").asInt(), 1);
  EXPECT_EQ(files.dataSet().field("GROUPSETUPID").asInt(), 6);
  EXPECT_EQ(files.dataSet().field("PROJECTID").asInt(), 1);
  pick(files, "TYPENAME", 1);
  typeInto(files, "SOURCEFILENAME", "C:\\data");
  typeInto(files, "WRITEFILETO", "{INSTALLDIR}\\Data");
  EXPECT_EQ(files.dataSet().field("TYPENAME").asText(), "Каталог");
  focusAway(w.cbTypical());
  EXPECT_EQ(db.scalar("select SOURCEFILENAME || ' ' || WRITEFILETO || ' ' || TYPEDIRINSTID "
                      "from COPYFILES where GROUPSETUPID = 6 and COPYFILESID = 1"),
            "C:\\data {INSTALLDIR}\\Data 2");

  // Another group shows its own files, with the type's name looked up.
  groups.dataSet().locate("GROUPSETUPID", db::Value::integer(2));
  EXPECT_EQ(column(files, "SOURCEFILENAME"), std::vector<std::string>{"C:\\help"});
  EXPECT_EQ(column(files, "TYPENAME"), std::vector<std::string>{"Каталог"});
  // The check boxes store "Y" and "N" at once.
  EXPECT_FALSE(w.cbTypical()->isChecked());
  w.cbTypical()->click();
  EXPECT_EQ(db.scalar("select TYPYCALSETUP from GROUPSETUP where GROUPSETUPID = 2"), "Y");
  EXPECT_TRUE(prompter.shown().empty()) << prompter.shown()[0];
}

TEST_F(GroupWindow, TheFileButtonChoosesAFileOrAFolderByTheTypePickedLast) {
  db.execute({"insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
              "insert into COPYFILES values (1, 1, 1, 'C:\\old.exe', '{INSTALLDIR}', 2)"});
  ASSERT_TRUE(fs.writeFile("C:\\new.exe", "MZ"));
  TfmGroup_Setup& w = open();
  SetupTableGrid& files = w.filesPage().copyFiles();
  EditButtonDelegate* button = files.editButton("SOURCEFILENAME");
  ASSERT_NE(button, nullptr);
  QModelIndex cell = files.grid()->model()->index(0, files.columnOf("SOURCEFILENAME"));

  // Before any pick the first type of the list counts (a file type), whatever the row's.
  prompter.queuePath("C:\\new.exe");
  EXPECT_TRUE(button->press(cell));
  EXPECT_EQ(files.dataSet().state(), db::DataSet::State::Edit);
  EXPECT_EQ(files.dataSet().field("SOURCEFILENAME").asText(), "C:\\new.exe");

  pick(files, "TYPENAME", 1);  // a folder type
  prompter.queuePath("C:\\dir");
  EXPECT_TRUE(button->press(cell));
  pick(files, "TYPENAME", 0);
  EXPECT_FALSE(button->press(cell));  // cancelled
  EXPECT_EQ(prompter.choosers, (std::vector<std::string>{"file: C:\\old.exe", "folder: C:\\new.exe",
                                                         "file: C:\\dir"}));
  EXPECT_EQ(files.dataSet().field("SOURCEFILENAME").asText(), "C:\\dir");

  // The button inside the cell's editor does the same.
  QTableView* view = files.grid()->view();
  view->setFocus();
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->accessibleName(), "Файл");
  prompter.queuePath("C:\\new.exe");
  editor->actions().front()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.choosers.back(), "file: C:\\dir");
  files.leave();
  EXPECT_EQ(db.scalar("select SOURCEFILENAME from COPYFILES"), "C:\\new.exe");
}

TEST_F(GroupWindow, ARefusedRowIsReportedAndLeavesNothingInTheDatabase) {
  db.execute({"insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')"});
  TfmGroup_Setup& w = open();
  w.pcMain()->setCurrentWidget(&w.menuPage());
  SetupTableGrid& folders = w.menuPage().folders();
  toolbar("acDataSetAppend", folders);
  typeInto(folders, "FOLDERNAME", "{Program menu}\\Склад");
  focusAway(w.menuPage().shortcuts().grid()->view());
  // The required value is named by its column's title.
  EXPECT_EQ(prompter.shown(), std::vector<std::string>{"error: Заполните «Название»: без этого "
                                                       "значения запись не сохранить."});
  EXPECT_EQ(db.scalar("select count(*) from FOLDERSMENU"), "0");
  // The window stays usable: the row is completed and stored.
  typeInto(folders, "FOLDERVALUENAME", "{Sklad menu}");
  folders.leave();
  EXPECT_EQ(db.scalar("select FOLDERVALUENAME from FOLDERSMENU"), "{Sklad menu}");

  // The server refuses a second variable of the same name: the grid goes back to the rows
  // it had and the database keeps one.
  w.pcMain()->setCurrentWidget(&w.filesPage());
  w.filesPage().tabs()->setCurrentIndex(1);
  SetupTableGrid& dirs = w.filesPage().directories();
  for (int i = 0; i < 2; ++i) {
    toolbar("acDataSetAppend", dirs);
    typeInto(dirs, "VALUENAME", "{INSTALLDIR}");
    dirs.leave();
  }
  ASSERT_EQ(prompter.shown().size(), 2u);
  // In Russian, naming the visible column of the repeated key (not the hidden PROJECTID).
  EXPECT_EQ(prompter.shown()[1],
            "error: Такая запись уже есть: строка с «Название переменной» = '{INSTALLDIR}' уже "
            "сохранена. Измените значение или отмените эту запись.");
  EXPECT_EQ(db.scalar("select count(*) from DIRECTORYINST"), "1");
  EXPECT_EQ(dirs.dataSet().recordCount(), 1);
  EXPECT_EQ(dirs.dataSet().state(), db::DataSet::State::Browse);
}

TEST_F(GroupWindow, TheIniTemplateIsEditedBelowItsFile) {
  db.execute({"insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
              "insert into INIFILES values (1, 1, 1, '[Main]', '{INSTALLDIR}\\sklad.ini')"});
  TfmGroup_Setup& w = open();
  w.pcMain()->setCurrentWidget(&w.iniPage());
  DBMemo* editor = w.iniPage().editor();
  EXPECT_EQ(editor->toPlainText(), "[Main]");
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  keys(editor, "\nDB={DBDIR}");
  focusAway(w.iniPage().iniFiles().grid()->view());
  EXPECT_EQ(db.scalar("select FILESCRIPT from INIFILES"), "[Main]\nDB={DBDIR}");
}

TEST_F(GroupWindow, ColumnsShowTheirTitlesAndHideTheKeys) {
  TfmGroup_Setup& w = open();
  using T = std::vector<std::string>;
  const std::pair<SetupTableGrid*, T> grids[] = {
      {&w.groups(), {"Название группы"}},
      {&w.filesPage().copyFiles(), {"Тип", "Файл", "Записать в"}},
      {&w.filesPage().directories(),
       {"Название переменной", "Название метки", "Название каталога или файла", "Тип исталляции"}},
      {&w.menuPage().folders(), {"Название", "Путь"}},
      {&w.menuPage().shortcuts(), {"Название пункта", "Название файла"}},
      {&w.iniPage().iniFiles(), {"Название ini-файла"}},
  };
  for (const auto& [grid, titles] : grids) {
    SCOPED_TRACE(grid->grid()->accessibleName().toStdString());
    EXPECT_EQ(shownTitles(*grid), titles);
    // Each title is read whole ("Название каталога или файла" was cut).
    QHeaderView* header = grid->grid()->view()->horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical)
      if (!header->isSectionHidden(logical))
        EXPECT_GT(header->sectionSize(logical),
                  header->fontMetrics().horizontalAdvance(grid->grid()->columnTitle(logical)) + 12)
            << grid->grid()->columnTitle(logical).toStdString();
    // Reading the rows again in another order keeps the columns.
    grid->grid()->clickTitle(grid->grid()->currentFieldName(), false);
    EXPECT_EQ(shownTitles(*grid), titles);
  }
}

}  // namespace
