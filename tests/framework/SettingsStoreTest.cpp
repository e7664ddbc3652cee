#include <gtest/gtest.h>

#include "base/Text.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SettingsSchema.h"
#include "framework/SettingsStore.h"
#include "framework/UserSettings.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

class SettingsStoreTest : public testing::Test {
 protected:
  SettingsStoreTest() {
    store.setStoreName(db.path());
    store.setUserSets(&sets);
  }

  // Opens the store as a user on the program and section.
  void open(const std::string& user, const std::string& section,
            const std::string& program = "klonar") {
    store.setUser(user, "secret");
    store.connect();
    store.selectProgram(program);
    store.selectSection(section);
  }

  test::TempDatabase db{SettingsSchema::statements()};
  ScriptedPrompter prompter;
  platform::TempDriveFileSystem fs;
  UserSettings sets;
  SettingsStore store{prompter, fs};
};

}  // namespace

// A user's first start on a fresh store: his projects row gets ProjID 1, each section a row
// of its own numbered from 1, and the key lists read back.
TEST_F(SettingsStoreTest, FirstStartCreatesTheRowsAndKeyListsReadBack) {
  open("ivan", "TfmGenDB.Form");
  EXPECT_EQ(store.projId(), 1);
  EXPECT_EQ(store.sectionId(), 1);
  EXPECT_FALSE(store.hasOwnRow());
  store.writeValue("fmGenDB(800x600).Left", "10");
  store.writeValue("fmGenDB(800x600).Top", " 20 ");
  store.writeValue("fmgendb(800x600).left", "15");  // the same key, other case
  store.writeKeys();
  store.selectSection("TfmCopyTable.Form");
  EXPECT_EQ(store.sectionId(), 2);
  store.writeValue("Width", std::string(300, 'w'));
  store.writeKeys();

  EXPECT_EQ(db.scalar("select count(*) from PROJECTS"), "1");
  EXPECT_EQ(db.scalar("select PROGNAME || '/' || USERNAME from PROJECTS where PROJID = 1"),
            "klonar/ivan");
  EXPECT_EQ(db.scalar("select INIINFO from SECTIONS where SECTIONID = 1"),
            "fmGenDB(800x600).Left=15\r\nfmGenDB(800x600).Top=20\r\n");

  SettingsStore again(prompter, fs);
  again.setStoreName(db.path());
  again.setUser("ivan", "secret");
  again.connect();
  again.selectProgram("klonar");
  EXPECT_EQ(again.projId(), 1);
  again.selectSection("TfmCopyTable.Form");
  again.readKeys();
  EXPECT_TRUE(again.hasOwnRow());
  EXPECT_EQ(again.readValue("Width"), std::string(255, 'w'));  // cut to 255 characters
  EXPECT_EQ(again.readValue("Height", "def"), "def");
  EXPECT_TRUE(prompter.shown().empty());
}

// Section texts are read as key lists: lines without "=" carry no key.
TEST_F(SettingsStoreTest, LinesWithoutEqualsCarryNoKey) {
  open("ivan", "S");
  store.writeText("just a line\r\nA = 1 = 2\r\n\r\n=orphan\r\nB=\r\n");
  store.selectSection("S");
  store.readKeys();
  EXPECT_EQ(store.readValue("A"), "1 = 2");
  EXPECT_EQ(store.readValue("B", "x"), "");
  EXPECT_EQ(store.readValue("just a line", "none"), "none");
  EXPECT_EQ(store.keys().keys().size(), 3u);
}

// A user without rows of his own starts from DefaultLoadUser's; his first save creates his
// own row and leaves the other user's alone.
TEST_F(SettingsStoreTest, AUserWithoutOwnRowsStartsFromTheDefaultUser) {
  open("SYSDBA", "TfmGenDB.Form");
  store.writeValue("Left", "5");
  store.writeKeys();

  open("petr", "TfmGenDB.Form");
  store.readKeys();
  EXPECT_FALSE(store.hasOwnRow());
  EXPECT_EQ(store.readValue("Left"), "5");
  store.writeValue("Left", "7");
  store.writeKeys();
  EXPECT_TRUE(store.hasOwnRow());
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "2");
  EXPECT_EQ(db.scalar("select s.INIINFO from SECTIONS s join PROJECTS p on p.PROJID = s.PROJID "
                      "where p.USERNAME = 'SYSDBA'"),
            "Left=5\r\n");

  sets.Security.DefaultLoadUser = " ";
  open("olga", "TfmGenDB.Form");
  store.readKeys();
  EXPECT_EQ(store.readValue("Left", "none"), "none");
}

TEST_F(SettingsStoreTest, WholeTextsAndDeletingASection) {
  open("ivan", "TfmGenDB.deBrows");
  std::string xml =
      "<?xml version = \"1.0\"?><MyEhGridRepozitor_-list>\r\n</MyEhGridRepozitor_-list>";
  store.writeText(xml);
  store.selectSection("TfmGenDB.deBrows");
  EXPECT_EQ(store.readText(), xml);
  store.writeText("second");  // the same row is rewritten
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "1");
  EXPECT_EQ(db.scalar("select INIINFO from SECTIONS"), "second");
  store.deleteSection();
  EXPECT_EQ(db.scalar("select count(*) from SECTIONS"), "0");
  EXPECT_EQ(store.readText(), "");
}

TEST_F(SettingsStoreTest, UninitialisedStoreAndClosedKeyTableOnlySayWhy) {
  store.selectProgram("klonar");
  store.selectSection("S");
  store.writeValue("A", "1");
  store.writeKeys();
  EXPECT_EQ(prompter.shown(), (std::vector<std::string>{
                                  "message: Не инициализировано хранилище настроек!",
                                  "message: Не инициализировано хранилище настроек!",
                                  "message: Не открыта таблица переменных!",
                                  "message: Не инициализировано хранилище настроек!",
                              }));
  EXPECT_EQ(db.scalar("select count(*) from PROJECTS"), "0");
}

// A store that cannot be opened (no such file, no name, a database that is not a settings
// store) says once which and why; then every operation does nothing, and the same name
// stays quiet. Another name, or "Переподключиться" once the store is there, opens it.
TEST_F(SettingsStoreTest, AStoreThatCannotBeOpenedSaysSoOnceAndKeepsNothing) {
  test::TempDatabase other{{"create table T (N integer)"}, 1, "WIN1251", "meta.fdb"};
  std::string missing = (db.folder() / "missing.fdb").string();
  struct Case {
    std::string name, storeName;
    std::vector<std::string> before;  // messages before the one of the unavailable store
    std::string why;                  // in the error's text
  } cases[] = {
      {"missing file", missing, {}, "missing.fdb"},
      {"blank name", " ", {"message: Не указана база данных хранилища настроек!"}, ""},
      {"not a settings store", other.path(), {}, "PROJECTS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPrompter said;
    SettingsStore s(said, fs);
    s.setStoreName(c.storeName);
    s.setUser("ivan", "secret");
    s.connect();
    ASSERT_TRUE(s.unavailable());
    ASSERT_EQ(said.shown().size(), c.before.size() + 1);
    EXPECT_EQ(std::vector<std::string>(said.shown().begin(), said.shown().end() - 1), c.before);
    EXPECT_EQ(said.shown().back(), "message: " + s.unavailableText());
    EXPECT_EQ(said.titles().back(), "Хранилище настроек");
    EXPECT_NE(s.unavailableText().find(c.storeName + ", поэтому расположение окон и таблиц в "
                                                     "этом сеансе не сохраняется.\r"),
              std::string::npos)
        << s.unavailableText();
    EXPECT_NE(s.failure().find(c.why), std::string::npos) << s.failure();

    s.connect();
    s.selectProgram("klonar");
    s.selectSection("TfmGenDB.Form");
    s.readKeys();
    EXPECT_EQ(s.readValue("Left", "7"), "7");
    EXPECT_EQ(s.readText(), "");
    s.writeValue("Left", "10");
    s.writeKeys();
    s.writeText("<xml/>");
    s.deleteSection();
    EXPECT_EQ(said.shown().size(), c.before.size() + 1);
    EXPECT_FALSE(s.hasModule());

    s.setStoreName(db.path());
    s.connect();
    EXPECT_TRUE(s.hasModule());
    EXPECT_FALSE(s.unavailable());
  }
  // Once the database is there, "Переподключиться" opens the store of the same name.
  ScriptedPrompter said;
  SettingsStore s(said, fs);
  s.setStoreName(missing);
  s.connect();
  test::recreateDatabase(db::ConnectionParams{.database = missing, .user = "SYSDBA"},
                         SettingsSchema::statements());
  s.reconnect();
  EXPECT_TRUE(s.hasModule());
  s.selectProgram("klonar");
  s.selectSection("S");
  s.writeText("kept");
  s.selectSection("S");
  EXPECT_EQ(s.readText(), "kept");
  EXPECT_EQ(said.shown().size(), 1u);
}

TEST_F(SettingsStoreTest, TheUserKeyIsTheNameAsTypedAndTheDatabaseSeesItTransliterated) {
  open("Иван", "S");
  EXPECT_EQ(db.scalar("select USERNAME from PROJECTS"), "Иван");
  db::Statement who(*store.connection());
  who.prepare("select current_user from rdb$database");
  who.execute();
  ASSERT_TRUE(who.fetch());
  EXPECT_EQ(text::trim(who.value(0).text()), "IVAN");
  who.close();
  open("", "S");
  EXPECT_EQ(store.userKey(), " ");
  EXPECT_EQ(db.scalar("select count(*) from PROJECTS where USERNAME = ' '"), "1");
}

TEST_F(SettingsStoreTest, AnIniFileStoreWritesAtOnce) {
  store.setStoreType(SettingsStore::kIniFile);
  store.setIniFileName("C:\\klonar.INI");
  open("ivan", "TfmGenDB.Form");
  EXPECT_FALSE(store.hasModule());
  store.writeValue("Left", "10");
  EXPECT_EQ(fs.readFile("C:\\klonar.INI").value(), "[TfmGenDB.Form]\r\nLeft=10\r\n");
  EXPECT_EQ(store.readValue("Left"), "10");
  EXPECT_EQ(store.readValue("Top", "0"), "0");
  store.deleteSection();
  EXPECT_EQ(fs.readFile("C:\\klonar.INI").value(), "");
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(SettingsStoreName, SaversFallBackToTheLoginsNameThenToTheProgramsOwn) {
  ScriptedPrompter prompter;
  platform::TempDriveFileSystem fs;
  SettingsStore store(prompter, fs);
  EXPECT_EQ(store.nameFor("", "/opt/klonar/bin/klonar"), "klonar_ini.GDB");
  EXPECT_EQ(store.nameFor("", "klonar.exe"), "klonar.GDB");
  store.setLoginStoreName("srv:/db/ini.gdb");
  EXPECT_EQ(store.nameFor("", "klonar"), "srv:/db/ini.gdb");
  EXPECT_EQ(store.nameFor("C:\\own.gdb", "klonar"), "C:\\own.gdb");
}
