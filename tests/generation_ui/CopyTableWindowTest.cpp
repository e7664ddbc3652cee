#include <gtest/gtest.h>
#include <shapefil.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "framework/ui/TMDIChild.h"
#include "framework/ui/TfmGaugeForm.h"
#include "generation/ui/TfmCopyTable.h"
#include "generation_ui/GenUiFixture.h"
#include "platform/MachineProfile.h"

using namespace klonar;
using namespace klonar::generation::ui;
using klonar::framework::ui::TfmGaugeForm;
using klonar::framework::ui::TMDIChild;

namespace {

class CopyWindow : public test::GenUiFixture {
 protected:
  CopyWindow() {
    for (db::Connection* c : {&services.cnSource, &services.cnRecipient}) {
      c->setParam("User_Name", "SYSDBA");
      c->setParam("Password", "masterkey");
    }
    newDb.execute({"create table NARROW (ID integer not null primary key, NAME varchar(20))"});
    std::filesystem::create_directories(dir.path() / "dbf");
  }
  TfmCopyTable* open() {
    auto profile = std::make_unique<platform::MachineProfile>();
    profile->ini().writeString("Aliases", "DEMO", (dir.path() / "dbf").string());
    return TMDIChild::Create<TfmCopyTable>(&frame, services, std::move(profile));
  }
  // A dBase table GOODS of `count` records (ID, NAME) in the alias's folder.
  void dbf(int count) {
    std::string path = (dir.path() / "dbf" / "goods.dbf").string();
    DBFHandle h = DBFCreateEx(path.c_str(), "LDID/201");
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "ID", FTInteger, 6, 0);
    DBFAddField(h, "NAME", FTString, 20, 0);
    for (int r = 0; r < count; ++r) {
      DBFWriteIntegerAttribute(h, r, 0, r + 1);
      DBFWriteStringAttribute(h, r, 1, ("Item" + std::to_string(r + 1)).c_str());
    }
    DBFClose(h);
  }
  void fill(TfmCopyTable* w, const std::string& alias, const std::string& source,
            const std::string& recipient) {
    w->edAlias()->setText(QString::fromStdString(alias));
    w->feSource()->setText(QString::fromStdString(oldDb.path()));
    w->edSource()->setText(QString::fromStdString(source));
    w->feRecipient()->setText(QString::fromStdString(newDb.path()));
    w->edRecipient()->setText(QString::fromStdString(recipient));
  }
  static TfmGaugeForm* gauge() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* g = qobject_cast<TfmGaugeForm*>(w); g && g->isVisible()) return g;
    return nullptr;
  }
};

// The window's fields are named by their labels, its size is fixed in width, and its buttons
// carry their whole captions and hints.
TEST_F(CopyWindow, IsNamedAndSizedAsItsForm) {
  TfmCopyTable* w = open();
  EXPECT_EQ(w->windowTitle(), "Копирование таблиц");
  EXPECT_EQ(w->minimumWidth(), 334);
  EXPECT_EQ(w->maximumWidth(), 334);
  EXPECT_EQ(w->minimumHeight(), 325);
  auto name = [](QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name).toStdString();
  };
  EXPECT_EQ(name(w->edAlias()), "Алиас");
  EXPECT_EQ(name(w->feRecipient()), "Имя файла базы данных");
  EXPECT_EQ(name(w->edSource()), "Название таблицы");
  EXPECT_EQ(name(w->meFields()), "Поля");
  EXPECT_EQ(name(w->sbCopyTableName()), "Копировать текущую таблицу (по названиям полей)");
  EXPECT_EQ(w->sbCopyTableIndex()->toolTip(), "Конвертировать текущую таблицу");
  ui.prompter.queuePath("/data/other.gdb");
  w->browse(w->feSource());
  EXPECT_EQ(w->feSource()->text(), "/data/other.gdb");
  w->browse(w->feSource());  // cancelled
  EXPECT_EQ(w->feSource()->text(), "/data/other.gdb");
}

// The alias variant shows the progress form "Копирование данных"; its "Отмена" stops the copy
// after the record being copied, which stays in the recipient, and the form goes.
TEST_F(CopyWindow, CancelInTheProgressFormStopsTheAliasCopy) {
  dbf(5);
  TfmCopyTable* w = open();
  fill(w, "DEMO", "GOODS", "NARROW");
  std::string prompt, counter;
  bool controlsOff = false;
  QTimer::singleShot(0, [&] {
    TfmGaugeForm* g = gauge();
    if (!g) return;
    prompt = g->lbPrompt()->text().toStdString();
    counter = g->lbCount()->text().toStdString();
    controlsOff = !w->sbCopyTableName()->isEnabled();
    g->bbCancel()->click();
  });
  w->sbCopyTableName()->click();
  EXPECT_EQ(prompt, "Копирование данных");
  EXPECT_EQ(counter, "0 из 5");
  EXPECT_TRUE(controlsOff);
  EXPECT_EQ(ui.prompter.shown(),
            std::vector<std::string>{"message: Копирование прекращено пользователем"});
  EXPECT_EQ(rows(newDb, "select ID || ':' || NAME from NARROW"),
            std::vector<std::string>{"1:Item1"});
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gauge(), nullptr);
  EXPECT_TRUE(w->sbCopyTableName()->isEnabled());
}

// Bad input gives its box, and the window stays usable for the next copy.
TEST_F(CopyWindow, BadInputGivesItsBoxAndTheWindowStaysUsable) {
  struct Case {
    std::string alias, source, recipient;
    bool byName;
    std::vector<std::string> shown;
    std::string copied;  // rows of NARROW afterwards
  } cases[] = {
      {"NOPE", "GOODS", "NARROW", true, {"error: DatabaseError: Не найден алиас NOPE."}, "0"},
      {"",
       "GOODS",
       "NARROW",
       true,
       {"error: Ошибка!!!", "error: Ошибка!!!", "error: Ошибка!!!"},
       "3"},
      {"",
       "GOODS",
       "NARROW",
       false,
       {"error: DatabaseError: В таблице NARROW нет поля №3 для поля KINDID."},
       "0"},
  };
  TfmCopyTable* w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias + (c.byName ? " by name" : " by number"));
    newDb.execute({"delete from NARROW"});
    ui.prompter.clearShown();
    fill(w, c.alias, c.source, c.recipient);
    (c.byName ? w->sbCopyTableName() : w->sbCopyTableIndex())->click();
    EXPECT_EQ(ui.prompter.shown(), c.shown);
    EXPECT_EQ(rows(newDb, "select count(*) from NARROW"), std::vector<std::string>{c.copied});
    EXPECT_TRUE(w->sbCopyTableName()->isEnabled());
  }
  // Fields left empty are named in a sentence before any database is opened.
  ui.prompter.clearShown();
  fill(w, "", "", "");
  w->feSource()->clear();
  w->feRecipient()->clear();
  w->sbCopyTableIndex()->click();
  fill(w, "", "GOODS", "NARROW");
  w->feRecipient()->clear();
  w->sbCopyTableName()->click();
  EXPECT_EQ(ui.prompter.shown(),
            (std::vector<std::string>{
                "error: Не указана база данных источника: заполните «Имя файла базы данных» "
                "(или «Алиас») в группе «Источник».",
                "error: Не указана база данных получателя: заполните «Имя файла базы данных» в "
                "группе «Получатель»."}));
  // A source table that is not there: the server's error, nothing copied.
  ui.prompter.clearShown();
  fill(w, "", "MISSING", "NARROW");
  w->sbCopyTableIndex()->click();
  ASSERT_EQ(ui.prompter.shown().size(), 1u);
  EXPECT_NE(ui.prompter.shown()[0].find("MISSING"), std::string::npos) << ui.prompter.shown()[0];
}

}  // namespace
