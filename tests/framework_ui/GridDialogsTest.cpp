#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "db/DataSet.h"
#include "framework/ui/DataSetModel.h"
#include "framework/ui/GridCommands.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TfmChildEhBrows.h"
#include "framework/ui/TfmFieldList.h"
#include "framework/ui/TfmFilterDialog.h"
#include "framework/ui/TfmGridProps.h"
#include "framework/ui/TfmLocateDialog.h"
#include "framework_ui/BrowserWindow.h"
#include "framework_ui/UiTestSupport.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

// The push button of a dialog with that caption.
QPushButton* button(QWidget* dialog, const QString& caption) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  ADD_FAILURE() << "no button " << caption.toStdString();
  return nullptr;
}

std::vector<std::string> column(const QTableWidget* t, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < t->rowCount(); ++r)
    out.push_back(t->item(r, c)->text().toStdString());
  return out;
}

// A grid window over T (A the key, B a name, F a flag); the field B has the display label
// "Имя".
class GridDialogs : public ::testing::Test {
 protected:
  GridDialogs()
      : db({"create table T (A integer not null primary key, B varchar(20), F char(1))",
            "insert into T values (1, 'Бета', 'Y')", "insert into T values (2, 'Альфа', 'N')",
            "insert into T values (3, 'альфа-2', 'Y')"}),
        cn(db.connect()) {
    frame.resize(800, 600);
    w = TMDIChild::Create<Browser>(&frame, *cn, "select A, B, F from T");
    // Given after the grid made its columns, whose titles stay the field names.
    ds().field("B").displayLabel = "Имя";
  }
  db::DataSet& ds() { return w->iqBrows(); }
  TDBGridEh& grid() { return *w->deBrows(); }

  test::ScriptedUi ui;
  test::TempDatabase db;
  std::unique_ptr<db::Connection> cn;
  QMdiArea frame;
  Browser* w = nullptr;
};

}  // namespace

// "Поиск" offers the fields by their labels, starts on the grid's field, and "Найти" moves
// to the first row whose value matches as the two boxes say, closing the dialog; a value
// no row has is told and the dialog stays, the cursor where it was.
TEST_F(GridDialogs, LocateFindsTheFirstMatchingRowAsTheBoxesSay) {
  TfmLocateDialog probe(ds(), "B");
  EXPECT_EQ(probe.cbField()->count(), 3);
  EXPECT_EQ(probe.cbField()->currentText(), "Имя");
  EXPECT_TRUE(probe.cbPartial()->isChecked());
  EXPECT_TRUE(probe.cbNoCase()->isChecked());

  struct Case {
    const char* value;
    bool partial, noCase;
    int recNo;  // 0: not found
  } cases[] = {
      {"альф", true, true, 2},   {"альф", true, false, 3},   {"альф", false, true, 0},
      {"альфа", false, true, 2}, {"Альфа", false, false, 2}, {"альфа", false, false, 0},
      {"гамма", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.partial ? " partial" : "") +
                 (c.noCase ? " no case" : ""));
    ds().first();
    ui.prompter.clearShown();
    TfmLocateDialog d(ds(), "B");
    d.show();
    d.edValue()->setText(QString::fromUtf8(c.value));
    d.cbPartial()->setChecked(c.partial);
    d.cbNoCase()->setChecked(c.noCase);
    button(&d, "Найти")->click();
    if (c.recNo) {
      EXPECT_EQ(ds().recNo(), c.recNo);
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_TRUE(ui.prompter.shown().empty());
    } else {
      EXPECT_EQ(ds().recNo(), 1);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(ui.prompter.shown(), std::vector<std::string>{"message: Запись не найдена"});
    }
  }
}

// "Фильтр" offers the columns whose titles are buttons, starts on the grid's column with
// its filter text, shows each column's text as the choice changes; "Применить" filters the
// grid by the condition, "Очистить" takes every column's filter away.
TEST_F(GridDialogs, FilterSetsOneColumnsConditionAndClearsThemAll) {
  grid().description().columns[2].titleButton = false;  // F takes no part
  grid().applyDescription();
  grid().setColumnFilter("B", "Бета");
  grid().view()->setCurrentIndex(grid().model()->index(0, 1));

  TfmFilterDialog d(grid());
  d.show();
  EXPECT_EQ(d.cbField()->count(), 2);
  EXPECT_EQ(d.cbField()->currentText(), "B");
  EXPECT_EQ(d.edCondition()->text(), "Бета");
  d.cbField()->setCurrentIndex(d.cbField()->findData("A"));
  EXPECT_EQ(d.edCondition()->text(), "");
  d.edCondition()->setText(">1");
  button(&d, "Применить")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Both columns' conditions hold: B's from before, A's typed.
  EXPECT_EQ(ds().recordCount(), 0);
  EXPECT_EQ(grid().column("A")->filterText, ">1");

  TfmFilterDialog again(grid());
  again.show();
  button(&again, "Очистить")->click();
  EXPECT_EQ(ds().recordCount(), 3);
  EXPECT_EQ(grid().column("A")->filterText, "");
  EXPECT_EQ(grid().column("B")->filterText, "");
  EXPECT_TRUE(ui.prompter.shown().empty()) << ui.prompter.shown()[0];
}

// "Свойства таблицы" shows the grid's settings and columns; with OK the grid takes what
// was changed: a caption typed becomes the column's own, a width below 10 or not a number
// keeps the old one, a column unticked is hidden. Cancel changes nothing.
TEST_F(GridDialogs, GridPropertiesApplyTheEditsOnOkOnly) {
  const int widthB = grid().column("B")->width;
  auto edit = [](TfmGridProps& d) {
    QTableWidget* t = d.columns();
    EXPECT_EQ(column(t, 0), (std::vector<std::string>{"A", "B", "F"}));
    EXPECT_EQ(column(t, 1), (std::vector<std::string>{"A", "B", "F"}));
    t->item(0, 2)->setText("120");
    t->item(1, 1)->setText("Название");
    t->item(1, 2)->setText("5");
    t->item(2, 2)->setText("широко");
    t->item(2, 3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(d.cbFilterRow()->isChecked());
    d.cbFilterRow()->setChecked(true);
  };
  // The dialog runs modally: it is answered once the command has it on the screen.
  auto answer = [&](bool ok) {
    QTimer::singleShot(0, [&, ok] {
      QWidget* shown = QApplication::activeModalWidget();
      auto* d = qobject_cast<TfmGridProps*>(shown);
      if (!d) {
        ADD_FAILURE() << "the properties dialog is not on the screen";
        if (shown) shown->close();
        return;
      }
      edit(*d);
      if (ok)
        d->accept();
      else
        d->reject();
    });
  };

  answer(false);
  EXPECT_FALSE(GridCommands::properties(grid()));
  EXPECT_EQ(grid().column("B")->titleCaption, "B");
  EXPECT_TRUE(grid().column("F")->visible);

  answer(true);
  EXPECT_TRUE(GridCommands::properties(grid()));
  const GridColumn* a = grid().column("A");
  const GridColumn* b = grid().column("B");
  EXPECT_EQ(a->width, 120);
  EXPECT_EQ(b->width, widthB);
  EXPECT_EQ(b->titleCaption, "Название");
  EXPECT_TRUE(b->ownCaption);
  EXPECT_FALSE(a->ownCaption);
  EXPECT_FALSE(grid().column("F")->visible);
  EXPECT_EQ(grid().columnTitle(1), "Название");
  EXPECT_TRUE(grid().view()->isColumnHidden(2));
  EXPECT_TRUE(grid().filterRowVisible());
}

// "Список полей": a row per field with its number from 0, its label (its name when
// "Физические названия" is ticked) and the current row's value; "Обновить" reads the
// values again after the cursor moved.
TEST_F(GridDialogs, FieldListShowsEveryFieldOfTheCurrentRow) {
  ds().first();
  TfmFieldList d(ds());
  d.show();
  EXPECT_EQ(column(d.grid(), 0), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(column(d.grid(), 1), (std::vector<std::string>{"A", "Имя", "F"}));
  EXPECT_EQ(column(d.grid(), 2), (std::vector<std::string>{"1", "Бета", "Y"}));
  d.cbPhysical()->setChecked(true);
  EXPECT_EQ(column(d.grid(), 1), (std::vector<std::string>{"A", "B", "F"}));
  ds().last();
  EXPECT_EQ(column(d.grid(), 2), (std::vector<std::string>{"1", "Бета", "Y"}));
  button(&d, "Обновить")->click();
  EXPECT_EQ(column(d.grid(), 2), (std::vector<std::string>{"3", "альфа-2", "Y"}));
}
