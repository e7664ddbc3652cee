#include <gtest/gtest.h>

#include "base/Text.h"
#include "db/Statement.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SettingsStore.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/LoginSequence.h"
#include "shell/ShellSession.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::shell;

namespace {

class LoginSequenceTest : public testing::Test {
 protected:
  void writeList(const std::string& utf8) {
    ASSERT_TRUE(fs.writeFile("C:\\klonar.ini", text::toCp1251(utf8)));
  }
  LoginSequence::Result login(const std::string& user, const std::string& rights = "") {
    LoginSequence sequence(session, prompter, fs, "C:\\klonar.ini");
    return sequence.run(user, "secret", rights);
  }
  std::string query(const std::string& sql) {
    db::Statement st(session.dmKlonarConn->cnKlonar());
    st.prepare(sql);
    st.execute();
    std::string v = st.fetch() ? text::trim(st.value(0).text()) : "";
    st.close();
    return v;
  }

  test::TempDatabase first{
      {"create table WHO (N varchar(10))", "insert into WHO values ('first')",
       "create role ADMINISTRATOR", "grant ADMINISTRATOR to IVAN", "grant all on WHO to public"},
      1,
      "WIN1251",
      "first.fdb"};
  test::TempDatabase second{{"create table WHO (N varchar(10))",
                             "insert into WHO values ('second')", "grant all on WHO to public"},
                            1,
                            "WIN1251",
                            "second.fdb"};
  platform::TempDriveFileSystem fs;
  framework::ScriptedPrompter prompter;
  ShellSession session;
};

}  // namespace

TEST_F(LoginSequenceTest, OpensTheLastDefaultEntryAndKeepsTheUserRecord) {
  writeList("Первая|" + first.path() + "|Да|C:\\Root\\|C:\\isc4.gdb|C:\\ini.gdb\r\n" + "Вторая|" +
            second.path() + "|Да\r\n");
  framework::SettingsStore store(prompter, fs);
  session.settingsStore = &store;
  int actionModules = 0;
  session.ensureActionModule = [&] { ++actionModules; };
  LoginSequence::Result r = login("ivan", "admin");
  EXPECT_TRUE(r.listFound);
  EXPECT_TRUE(r.connected);
  EXPECT_EQ(query("select N from WHO"), "second");
  EXPECT_EQ(session.DBInfo.PathDB, second.path());
  EXPECT_EQ(session.DBInfo.RootPath, "");  // the second line has only three columns
  EXPECT_EQ(session.UserProg.Rights, "ADMIN");
  EXPECT_EQ(session.UserProg.DBUserName, "IVAN");
  EXPECT_EQ(session.UserProg.UserName, "ivan");
  EXPECT_EQ(session.UserProg.Password, "secret");
  EXPECT_EQ(actionModules, 1);
  EXPECT_TRUE(prompter.shown().empty());

  // A later login reuses the modules and reconnects with the new entry.
  db::Connection* before = &session.dmKlonarConn->cnKlonar();
  writeList("Первая|" + first.path() + "|Да|C:\\Root\\|C:\\isc4.gdb|C:\\ini.gdb\r\n");
  r = login("ivan", "Администратор");
  EXPECT_TRUE(r.connected);
  EXPECT_EQ(&session.dmKlonarConn->cnKlonar(), before);
  EXPECT_EQ(actionModules, 2);
  EXPECT_EQ(query("select N from WHO"), "first");
  // The rights go to the server transliterated; the record keeps them with only a-z raised.
  EXPECT_EQ(query("select current_role from rdb$database"), "ADMINISTRATOR");
  EXPECT_EQ(session.UserProg.Rights, "Администратор");
  EXPECT_EQ(store.loginStoreName(), "C:\\ini.gdb");
  db::Connection& security = session.dmSecurity->cnSecurity();
  EXPECT_FALSE(security.isOpen());
  EXPECT_EQ(security.param("Database"), "C:\\isc4.gdb");
  EXPECT_EQ(security.param("User_Name"), "ivan");
  EXPECT_EQ(security.param("Password"), "secret");
}

TEST_F(LoginSequenceTest, ACyrillicUserNameIsKeptTransliteratedForLaterReaders) {
  writeList("x|" + first.path() + "|Нет\r\n");  // no default entry: an empty path
  LoginSequence::Result r = login("Иван", "Администратор");
  EXPECT_TRUE(r.listFound);
  EXPECT_FALSE(r.connected);
  EXPECT_EQ(session.UserProg.DBUserName, "IVAN");
  EXPECT_EQ(session.UserProg.UserName, "Иван");
  EXPECT_EQ(session.UserProg.Rights, "Администратор");
  ASSERT_EQ(prompter.shown().size(), 1u);
}

TEST_F(LoginSequenceTest, ARefusedConnectionIsOneErrorBoxWithTheHint) {
  writeList("x|C:\\no\\such.fdb|Да\r\n");
  framework::SettingsStore store(prompter, fs);
  session.settingsStore = &store;
  EXPECT_FALSE(login("ivan").connected);
  ASSERT_EQ(prompter.shown().size(), 1u);
  const std::string& box = prompter.shown()[0];
  EXPECT_EQ(box.rfind("error: DatabaseError: ", 0), 0u) << box;
  EXPECT_TRUE(text::endsWith(box, ".\rВозможно, имя пользователя или пароль не правильный."))
      << box;
  EXPECT_TRUE(session.dmSecurity != nullptr);  // the program runs on
  EXPECT_EQ(store.loginStoreName(), "");
  EXPECT_EQ(store.userKey(), "ivan");
}

TEST_F(LoginSequenceTest, AMissingListFileConnectsNothing) {
  session.DBInfo.PathDB = "previous";
  LoginSequence::Result r = login("ivan");
  EXPECT_FALSE(r.listFound);
  EXPECT_FALSE(r.connected);
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"error: Не найден файл с списком баз данных"});
  EXPECT_EQ(session.DBInfo.PathDB, "previous");
  EXPECT_FALSE(session.dmKlonarConn->cnKlonar().isOpen());
}
