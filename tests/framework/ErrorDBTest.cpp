#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "framework/DataSetHandlers.h"
#include "framework/ErrorCatalogue.h"
#include "framework/ErrorFormState.h"
#include "framework/ScriptedPrompter.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

// The error window: records what it was shown and keeps the window's own record.
class RecordingView : public ErrorView {
 public:
  explicit RecordingView(std::vector<std::string>& shown) : shown_(shown) {}
  void show(const ErrorMessage& record, ErrorCatalogue& owner) override {
    shown_.push_back(record.Message + " | " + record.MessageNative);
    state.showRecord(record, owner);
  }
  ErrorFormState state;

 private:
  std::vector<std::string>& shown_;
};

class ErrorDBTest : public testing::Test {
 protected:
  ErrorDBTest() {
    errorDB.SQLConnect = conn.get();
    errorDB.setViewFactory([this] {
      ++windowsMade;
      auto v = std::make_unique<RecordingView>(shownInWindow);
      view = v.get();
      return v;
    });
  }

  // An error occurs: the component reports it and shows it.
  void occurs(const std::string& message) {
    errorDB.report("DatabaseError", message);
    errorDB.show();
  }

  std::string rows() {
    return db.scalar(
        "select list(ERRID || ':' || MESSAGE_ERR || '=' || MESSAGE_NATIVE, '; ') "
        "from (select * from ERR_NAT order by ERRID)");
  }

  test::TempDatabase db{
      {"create table ERR_NAT (ERRID integer not null primary key, "
       "CLASSNAME_ERR varchar(255), MESSAGE_ERR varchar(4000), "
       "MESSAGE_NATIVE varchar(4000))"}};
  std::unique_ptr<db::Connection> conn = db.connect();
  ScriptedPrompter prompter;
  ErrorCatalogue errorDB{prompter};
  std::vector<std::string> shownInWindow;
  RecordingView* view = nullptr;
  int windowsMade = 0;
};

}  // namespace

// error -> window -> edit the explanation -> accept: the text reaches the table, and the
// next time the same error comes its explanation is shown with it.
TEST_F(ErrorDBTest, AnExplanationIsStoredOnceAndShownWithTheSameErrorAgain) {
  occurs("lock conflict on no wait transaction");
  ASSERT_NE(view, nullptr);
  view->state.explanationEdited("Запись занята другим пользователем");
  view->state.accept();
  EXPECT_EQ(rows(), "1:lock conflict on no wait transaction=Запись занята другим пользователем");
  EXPECT_EQ(db.scalar("select CLASSNAME_ERR from ERR_NAT"), "DatabaseError");

  occurs("lock conflict on no wait transaction");
  EXPECT_EQ(shownInWindow.back(),
            "lock conflict on no wait transaction | Запись занята другим пользователем");
  // Editing again updates the same row.
  view->state.explanationEdited("Повторите позже");
  view->state.accept();
  EXPECT_EQ(rows(), "1:lock conflict on no wait transaction=Повторите позже");

  occurs("it's a 'quoted' text");  // the look-up text is a parameter: quotes match too
  EXPECT_EQ(shownInWindow.back(), "it's a 'quoted' text |  ");
  view->state.explanationEdited("Кавычки");
  view->state.accept();
  occurs("it's a 'quoted' text");
  EXPECT_EQ(shownInWindow.back(), "it's a 'quoted' text | Кавычки");
  EXPECT_EQ(db.scalar("select max(ERRID) from ERR_NAT"), "2");
  EXPECT_EQ(windowsMade, 1);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ErrorDBTest, AcceptingWithoutEditingWritesNothing) {
  occurs("first");
  view->state.accept();  // the editor was cancelled: the record is unchanged
  EXPECT_EQ(db.scalar("select count(*) from ERR_NAT"), "0");
  EXPECT_EQ(errorDB.MessageDB().MessageNative, " ");
}

TEST_F(ErrorDBTest, WithoutAConnectionTheRawTextGoesToAnErrorBox) {
  errorDB.SQLConnect = nullptr;
  occurs("Field 'NAME' must have a value");
  EXPECT_EQ(prompter.shown(), std::vector<std::string>{"error: Field 'NAME' must have a value"});
  EXPECT_EQ(windowsMade, 0);
  ErrorMessage edited{"Error", "x", "y", false};
  errorDB.setCurrent(edited);  // nothing can be stored
  EXPECT_EQ(db.scalar("select count(*) from ERR_NAT"), "0");
}

// The handlers every document window binds: a rejected change is reported through the
// catalogue, rolled back, and the caller stops silently.
TEST_F(ErrorDBTest, DocumentDataSetsReportRejectedChangesThroughTheCatalogue) {
  db.execute({"create table GOODS (ID integer not null primary key, NAME varchar(10))",
              "insert into GOODS values (1, 'a')"});
  db::DataSet ds(*conn);
  DataSetHandlers::bind(ds, errorDB);
  ds.setCommandText("select * from GOODS");
  ds.open();
  ds.append();
  ds.field("ID").setInt(1);
  EXPECT_THROW(ds.post(), Abort);
  ASSERT_EQ(shownInWindow.size(), 1u);
  EXPECT_NE(shownInWindow[0].find("PRIMARY or UNIQUE KEY"), std::string::npos) << shownInWindow[0];
  EXPECT_EQ(ds.recordCount(), 1);
  ds.append();
  ds.field("ID").setInt(2);
  ds.post();
  EXPECT_EQ(db.scalar("select count(*) from GOODS"), "2");
}
