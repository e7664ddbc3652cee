#include <gtest/gtest.h>
#include <shapefil.h>

#include <sstream>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "framework/Events.h"
#include "framework/ScriptedPrompter.h"
#include "framework/TextLog.h"
#include "framework/TextProgress.h"
#include "generation/CopyTable.h"
#include "generation/RunServices.h"
#include "platform/MachineProfile.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

using namespace klonar;
using test::TempDatabase;

namespace {

// Events whose cancel request comes after a given number of questions.
class CancelAfter : public framework::Events {
 public:
  explicit CancelAfter(int n) : left_(n) {}
  bool cancelled() const override { return --left_ < 0; }

 private:
  mutable int left_;
};

struct DbfField {
  const char* name;
  char type;
  int width, decimals;
};

class CopyTableTest : public ::testing::Test {
 protected:
  CopyTableTest()
      : oldDb({"create table SRC (ID integer not null, NAME varchar(20), OLDCOL integer)",
               "insert into SRC values (1, 'Чай', 5)", "insert into SRC values (2, null, null)",
               "insert into SRC values (3, 'Кофе', 7)"},
              1, "WIN1251", "old.fdb"),
        newDb({"create table DST (ID integer not null primary key, NAME varchar(20), "
               "KIND varchar(5) default 'нов')",
               "create table NARROW (ID integer not null primary key, NAME varchar(20))"},
              1, "WIN1251", "new.fdb"),
        services(log, prompter, events, fs) {
    for (db::Connection* c : {&services.cnSource, &services.cnRecipient}) {
      c->setParam("User_Name", "SYSDBA");
      c->setParam("Password", "masterkey");
      c->setParam("ServerCharSet", "WIN1251");
    }
    profile.ini().writeString("Aliases", "DEMO", "C:\\dbf");
    fs.createDirectories("C:\\dbf");
  }
  std::unique_ptr<generation::CopyTable> window(const std::string& alias, const std::string& source,
                                                const std::string& recipient) {
    auto w = std::make_unique<generation::CopyTable>(services, profile);
    w->fields = {alias, oldDb.path(), source, newDb.path(), recipient};
    w->createProgress = [this] {
      auto p = std::make_unique<framework::TextProgress>(&progressText);
      return std::unique_ptr<framework::Progress>(std::move(p));
    };
    return w;
  }
  // A dBase table in the alias's folder; values are written as the file holds them
  // ("" for null), records listed in `deleted` are marked deleted.
  void dbf(const std::string& name, const std::vector<DbfField>& fields,
           const std::vector<std::vector<std::string>>& records, const char* codePage = "LDID/201",
           std::vector<int> deleted = {}) {
    std::string path = fs.native("C:\\dbf\\" + name).string();
    DBFHandle h = DBFCreateEx(path.c_str(), codePage);
    ASSERT_NE(h, nullptr);
    for (const DbfField& f : fields)
      DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals);
    for (size_t r = 0; r < records.size(); ++r)
      for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& v = records[r][i];
        if (v.empty()) {
          DBFWriteNULLAttribute(h, static_cast<int>(r), static_cast<int>(i));
        } else {
          // The bytes as the file holds them, padded to the field's width.
          std::string padded = v;
          padded.resize(static_cast<size_t>(fields[i].width), ' ');
          if (fields[i].type == 'N' || fields[i].type == 'F')
            padded = std::string(static_cast<size_t>(fields[i].width) - v.size(), ' ') + v;
          DBFWriteAttributeDirectly(h, static_cast<int>(r), static_cast<int>(i), padded.data());
        }
      }
    for (int d : deleted)
      DBFMarkRecordDeleted(h, d, 1);
    DBFClose(h);
  }
  std::vector<std::string> rows(const std::string& sql) const {
    auto c = newDb.connect();
    return test::queryRows(*c, sql);
  }

  TempDatabase oldDb, newDb;
  framework::TextLog log;
  framework::ScriptedPrompter prompter;
  framework::NoEvents events;
  platform::TempDriveFileSystem fs;
  platform::MachineProfile profile;
  generation::RunServices services;
  std::ostringstream progressText;
};

}  // namespace

// By name: a source field the recipient lacks shows "Ошибка!!!" once per record and the
// record is posted without it; the log says how many were copied; both connections are
// closed afterwards.
// An alias of blanks counts as none.
TEST_F(CopyTableTest, ByNameFromADatabaseFile) {
  window("   ", "SRC", "DST")->copyByName();
  EXPECT_EQ(rows("select * from DST order by ID"),
            (std::vector<std::string>{"1|Чай|нов", "2|<null>|нов", "3|Кофе|нов"}));
  EXPECT_EQ(prompter.shown(), std::vector<std::string>(3, "error: Ошибка!!!"));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Скопировано записей: 3"});
  EXPECT_FALSE(services.cnSource.isOpen());
  EXPECT_FALSE(services.cnRecipient.isOpen());
  EXPECT_EQ(progressText.str(), "");
}

// By number: field i goes to field i whatever the names; recipient fields beyond the
// source's stay unassigned, and the connections stay open. A source with more fields than
// the recipient fails at the first surplus field.
TEST_F(CopyTableTest, ByNumberFromADatabaseFile) {
  oldDb.execute({"create table TWO (A integer, B varchar(10))", "insert into TWO values (4, 'x')"});
  window("", "TWO", "DST")->copyByNumber();
  EXPECT_EQ(rows("select * from DST"), std::vector<std::string>{"4|x|нов"});
  EXPECT_TRUE(services.cnRecipient.isOpen());
  try {
    window("", "SRC", "NARROW")->copyByNumber();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), "DatabaseError: В таблице NARROW нет поля №3 для поля OLDCOL.");
  }
  EXPECT_EQ(rows("select count(*) from NARROW"), std::vector<std::string>{"0"});
  EXPECT_TRUE(prompter.shown().empty());
}

// A record the recipient refuses ends the command with the server's error; the records
// posted before it stay, and the log counts them.
TEST_F(CopyTableTest, ARefusedRecordEndsTheCopyAndKeepsTheEarlierOnes) {
  newDb.execute({"insert into DST (ID) values (2)"});
  EXPECT_THROW(window("", "SRC", "DST")->copyByName(), Error);
  EXPECT_EQ(rows("select ID, NAME from DST order by ID"),
            (std::vector<std::string>{"1|Чай", "2|<null>"}));
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Скопировано записей: 1"});
  EXPECT_THROW(window("", "NOSUCH", "DST")->copyByName(), Error);
  EXPECT_THROW(window("", "SRC", "NOSUCH")->copyByName(), Error);
}

// The alias variant reads a dBase table of the alias's folder (deleted records left out)
// with the count query's progress; the recipient field names a table.
TEST_F(CopyTableTest, FromADBaseTableOfAnAlias) {
  newDb.execute(
      {"create table ALLD (NAME varchar(20), QTY integer, PRICE numeric(15,2), "
       "MADE date, OK char(5), W double precision, NOTE varchar(10))"});
  dbf("Goods.DBF",
      {{"NAME", 'C', 20, 0},
       {"QTY", 'N', 5, 0},
       {"PRICE", 'N', 10, 2},
       {"MADE", 'D', 8, 0},
       {"OK", 'L', 1, 0},
       {"W", 'F', 12, 3},
       {"MISSING", 'C', 3, 0}},
      {{text::toCp1251("Чай"), "12", "3.50", "20050317", "T", "0.125", "a"},
       {"gone", "1", "1", "20000101", "F", "1", "b"},
       {"", "", "", "", "", "", ""}},
      "LDID/201", {1});
  window(" DEMO ", "goods", "ALLD")->copyByName();
  EXPECT_EQ(rows("select * from ALLD order by NAME"),
            (std::vector<std::string>{"<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                                      "Чай|12|3.5|17.03.2005|True |0.125|<null>"}));
  EXPECT_EQ(prompter.shown(), std::vector<std::string>(2, "error: Ошибка!!!"));
  EXPECT_EQ(progressText.str(),
            "\rКопирование данных: 0 из 2\rКопирование данных: 1 из 2\r"
            "Копирование данных: 2 из 2\rКопирование данных: 2 из 2\n");
}

// DOS code page tables are converted; an empty table shows 0 из 0 and appends nothing; an
// unknown alias or table is an error.
TEST_F(CopyTableTest, CodePagesEmptyTablesAndUnknownNames) {
  const char cp866Tea[] = "\x97\xa0\xa9";  // "Чай" in code page 866
  dbf("DOS.dbf", {{"ID", 'N', 5, 0}, {"NAME", 'C', 20, 0}}, {{"7", cp866Tea}}, "LDID/38");
  window("DEMO", "DOS.DBF", "NARROW")->copyByNumber();
  EXPECT_EQ(rows("select * from NARROW"), std::vector<std::string>{"7|Чай"});

  dbf("EMPTY.dbf", {{"ID", 'N', 5, 0}}, {});
  progressText.str("");
  window("DEMO", "EMPTY", "NARROW")->copyByName();
  EXPECT_EQ(progressText.str(), "\rКопирование данных: 0 из 0\rКопирование данных: 0 из 0\n");

  for (auto [alias, table] :
       std::vector<std::pair<std::string, std::string>>{{"NONE", "EMPTY"}, {"DEMO", "NOSUCH"}}) {
    SCOPED_TRACE(alias + " " + table);
    EXPECT_THROW(window(alias, table, "NARROW")->copyByName(), Error);
  }
}

// Memo fields are read from the memo file beside the table (dBase III texts ending at 0x1A,
// dBase IV blocks with their length); a table with memo fields and no memo file is an error.
TEST_F(CopyTableTest, MemoFieldsComeFromTheMemoFile) {
  newDb.execute({"create table MEMOS (ID integer, NOTE blob sub_type 1)"});
  dbf("NOTES.dbf", {{"ID", 'N', 5, 0}, {"NOTE", 'M', 10, 0}},
      {{"1", "         1"}, {"2", "         2"}, {"3", ""}});
  std::string dbt(512, '\0');
  dbt[0] = 3;
  std::string third = text::toCp1251("Длинное примечание") + "\x1A\x1A";
  std::string fourth = std::string("\xFF\xFF\x08\x00", 4) + std::string("\x0D\0\0\0", 4) + "dBase";
  dbt += third + std::string(512 - third.size(), '\0') + fourth;
  ASSERT_TRUE(fs.writeFile("C:\\dbf\\notes.DBT", dbt));
  window("DEMO", "NOTES", "MEMOS")->copyByNumber();
  EXPECT_EQ(rows("select ID, NOTE from MEMOS order by ID"),
            (std::vector<std::string>{"1|Длинное примечание", "2|dBase", "3|<null>"}));

  fs.removeFile("C:\\dbf\\notes.DBT");
  EXPECT_THROW(window("DEMO", "NOTES", "MEMOS")->copyByNumber(), Error);
}

// "Отмена" (or Ctrl+C) stops the copy after the record being copied was posted.
TEST_F(CopyTableTest, CancelStopsAfterTheCurrentRecord) {
  dbf("T.dbf", {{"ID", 'N', 5, 0}}, {{"1"}, {"2"}, {"3"}});
  auto w = window("DEMO", "T", "NARROW");
  w->createProgress = [] {
    struct CancelledAtOnce : framework::TextProgress {
      bool cancelled() const override { return count() >= 1; }
    };
    return std::unique_ptr<framework::Progress>(std::make_unique<CancelledAtOnce>());
  };
  w->copyByNumber();
  EXPECT_EQ(rows("select ID from NARROW"), std::vector<std::string>{"1"});
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"message: Копирование прекращено пользователем"});
  EXPECT_EQ(log.texts().back(), "Скопировано записей: 1");

  CancelAfter ctrlC(1);
  generation::RunServices other(log, prompter, ctrlC, fs);
  for (db::Connection* c : {&other.cnSource, &other.cnRecipient}) {
    c->setParam("User_Name", "SYSDBA");
    c->setParam("Password", "masterkey");
  }
  generation::CopyTable fileCopy(other, profile);
  fileCopy.fields = {"", oldDb.path(), "SRC", newDb.path(), "DST"};
  fileCopy.copyByName();
  EXPECT_EQ(rows("select ID from DST"), (std::vector<std::string>{"1", "2"}));
}
