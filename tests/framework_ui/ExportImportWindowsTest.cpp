#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/ExportDialog.h"
#include "framework/ui/ImportWizard.h"
#include "framework/ui/TDBGridEh.h"
#include "framework_ui/UiTestSupport.h"
#include "platform/TempFolder.h"
#include "support/Readers.h"

using namespace klonar;
using namespace klonar::framework::ui;

namespace {

void fill(db::DataSet& ds, int rows) {
  ds.addField({"ID", "", "", db::FieldType::Integer, 4});
  ds.addField({"NAME", "", "", db::FieldType::VarChar, 20});
  ds.createDataSet();
  for (int i = 1; i <= rows; ++i) {
    ds.append();
    ds.field("ID").setInt(i);
    ds.field("NAME").setText("строка " + std::to_string(i));
    ds.post();
  }
}

// The dialog writes the chosen format of the chosen rows under the chosen name, with the
// grid's titles, and says so.
TEST(ExportImportWindows, TheExportDialogWritesTheSelectedRowsInTheChosenFormat) {
  test::ScriptedUi ui;
  db::DataSet ds;
  fill(ds, 5);
  TDBGridEh grid;
  grid.setDataSet(&ds);
  grid.setColumnCaption("NAME", "Название");
  grid.view()->selectionModel()->select(grid.model()->index(1, 0), QItemSelectionModel::Select);
  grid.view()->selectionModel()->select(grid.model()->index(3, 0), QItemSelectionModel::Select);
  platform::TempFolder dir;
  ExportDialog dialog(grid);
  dialog.format()->setCurrentIndex(5);  // .xlsx
  dialog.file()->setText(QString::fromStdString((dir.path() / "part").string()));
  dialog.findChildren<QRadioButton*>().at(3)->setChecked(true);  // "Выделенные строки"
  ASSERT_TRUE(dialog.exportNow());
  std::string file = (dir.path() / "part.xlsx").string();
  EXPECT_EQ(dialog.status().toStdString(), "Записано строк: 2 в файл " + file);
  EXPECT_EQ(test::runPython("import sys, openpyxl\n"
                            "print(list(openpyxl.load_workbook(sys.argv[1]).active.values))\n",
                            {file}),
            "[('ID', 'Название'), (2, 'строка 2'), (4, 'строка 4')]\n");
}

// The wizard maps the file's columns by name, loads the rows through the dataset and shows
// the refused one in its log and the counts; going through its pages does not run it twice.
TEST(ExportImportWindows, TheImportWizardLoadsThroughTheGridsDataset) {
  test::ScriptedUi ui;
  db::DataSet ds;
  fill(ds, 0);
  ds.field("NAME").setRequired(true);
  TDBGridEh grid;
  grid.setDataSet(&ds);
  platform::TempFolder dir;
  std::filesystem::path file = dir.path() / "rows.csv";
  std::ofstream(file, std::ios::binary) << text::toCp1251("NAME,ID\r\nчай,1\r\n,2\r\nсок,3\r\n");
  ImportWizard wizard(grid);
  wizard.show();
  wizard.findChild<QLineEdit*>()->setText(QString::fromStdString(file.string()));
  wizard.next();
  ASSERT_EQ(wizard.currentId(), 1);
  auto idChoice = wizard.findChildren<QComboBox*>(QString(), Qt::FindChildrenRecursively);
  bool mapped = false;
  for (QComboBox* c : idChoice)
    mapped = mapped || (c->accessibleName() == "ID" && c->currentText() == "ID");
  EXPECT_TRUE(mapped);
  wizard.next();
  wizard.next();
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.status().startsWith("Загружено"); }));
  EXPECT_EQ(wizard.status().toStdString(), "Загружено строк: 2, не загружено строк: 1");
  EXPECT_EQ(wizard.log().toStdString(),
            "Строка 3 не загружена: Поле 'NAME' должно иметь значение. Значения: NAME=<null>; "
            "ID=2\nЗагружено строк: 2\nНе загружено строк: 1");
  EXPECT_FALSE(wizard.runImport());
  ASSERT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.valueAt(1, 1).text(), "сок");
}

}  // namespace
