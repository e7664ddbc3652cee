#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "db/Connection.h"
#include "framework/ErrorCatalogue.h"
#include "framework/ui/TfmEditErrorDB.h"
#include "framework/ui/TfmErrorFormDB.h"
#include "framework_ui/UiTestSupport.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;
using namespace klonar::framework::ui;

namespace {

class ErrorWindow : public ::testing::Test {
 protected:
  ErrorWindow()
      : db({"CREATE TABLE ERR_NAT (ERRID INTEGER NOT NULL PRIMARY KEY, CLASSNAME_ERR "
            "VARCHAR(100), MESSAGE_ERR VARCHAR(1000), MESSAGE_NATIVE VARCHAR(1000))"}),
        cn(db.connect()),
        errorDB(ui.prompter) {
    errorDB.SQLConnect = cn.get();
    errorDB.setViewFactory([this] {
      auto w = std::make_unique<TfmErrorFormDB>();
      window = w.get();
      return w;
    });
  }
  // Answers the editor, which runs modally, with a text (or cancels it).
  void editTo(const char* text, bool ok) {
    QTimer::singleShot(0, [this, text, ok] {
      TfmEditErrorDB* editor = window->editor();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->windowTitle(), "Редактирование описания");
      editor->meTranslation()->setPlainText(QString::fromUtf8(text));
      (ok ? editor->bbOk() : editor->bbCancel())->click();
    });
    window->editExplanation();
  }

  test::ScriptedUi ui;
  test::TempDatabase db;
  std::unique_ptr<db::Connection> cn;
  ErrorCatalogue errorDB;
  TfmErrorFormDB* window = nullptr;
};

TEST_F(ErrorWindow, AnExplanationReachesTheCatalogueOnlyThroughEditAndAccept) {
  errorDB.report("DatabaseError", "violation of PRIMARY KEY");
  errorDB.show();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), "Ошибка");
  EXPECT_EQ(window->meMessage()->toPlainText(), "violation of PRIMARY KEY");
  // Cancel in the editor, then accept: nothing is written.
  editTo("не записано", false);
  window->acceptRecord();
  EXPECT_EQ(db.scalar("select count(*) from ERR_NAT"), "0");
  // Edit, accept: the first explanation gets the key 1.
  errorDB.report("DatabaseError", "violation of PRIMARY KEY");
  errorDB.show();
  editTo("Такая запись уже есть", true);
  EXPECT_EQ(window->meNative()->toPlainText(), "Такая запись уже есть");
  window->acceptRecord();
  EXPECT_EQ(db.scalar("select ERRID || ':' || MESSAGE_NATIVE from ERR_NAT"),
            "1:Такая запись уже есть");
  // The same error again shows the explanation in the lower box.
  errorDB.report("DatabaseError", "violation of PRIMARY KEY");
  errorDB.show();
  EXPECT_EQ(window->meNative()->toPlainText(), "Такая запись уже есть");
  EXPECT_TRUE(ui.prompter.shown().empty());
}

}  // namespace
