#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "framework/ScriptedPrompter.h"
#include "framework/SettingsStore.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "shell/FirstStart.h"
#include "shell/LoginSequence.h"
#include "shell/NewMetadataSet.h"
#include "shell/ShellSession.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::shell;

namespace {

class FirstStartTest : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void writeList(const std::string& utf8) { ASSERT_TRUE(fs.writeFile(list, text::toCp1251(utf8))); }
  std::string listText() const { return text::fromCp1251(fs.readFile(list).value_or("")); }
  // The first column of the first row of a query on a database of the folder.
  std::string scalar(const std::string& database, const std::string& sql) {
    db::Connection c(
        db::ConnectionParams{.database = database, .user = "SYSDBA", .charset = "WIN1251"});
    auto rows = test::queryRows(c, sql);
    return rows.empty() ? "" : rows[0];
  }

  platform::TempFolder dir;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  std::string list = path("klonar.ini");
};

}  // namespace

TEST_F(FirstStartTest, NeededWhenTheListNamesNoMetadataDatabaseThatExists) {
  test::TempDatabase there;
  struct Case {
    const char* name;
    std::string list;  // "" : no list file
    bool needed;
  } cases[] = {
      {"no list file", "", true},
      {"no default entry", "A|" + there.path() + "|Нет\r\n", true},
      {"a default entry without a path", "A||Да\r\n", true},
      {"a missing file", "A|" + path("gone.fdb") + "|Да\r\n", true},
      {"the last default is missing",
       "A|" + there.path() + "|Да\r\nB|" + path("gone.fdb") + "|Да\r\n", true},
      {"an existing file", "A|" + there.path() + "|Да\r\n", false},
      {"a database on a server", "A|srv:/data/klonar.fdb|Да\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(list);
    if (!c.list.empty()) writeList(c.list);
    EXPECT_EQ(FirstStart::needed(fs, list), c.needed);
  }
}

// The set-up makes both databases with their tables and writes the list: what it held stays
// without its default mark (an entry for the same database is replaced), the new default
// entry comes last. A metadata database already there is kept as it is.
TEST_F(FirstStartTest, CreatesBothDatabasesAndMakesTheirEntryTheDefault) {
  std::string home = path("home");
  std::string meta = home + "/klonar.fdb";
  writeList("Старая|" + path("gone.fdb") + "|Да|C:\\Root\r\nТа же|" + meta + "|Нет\r\n");
  FirstStart::Result r = FirstStart::run(home, list, "SYSDBA", "", fs);
  EXPECT_EQ(r.metadata, meta);
  EXPECT_EQ(r.settings, home + "/klonar_ini.fdb");
  EXPECT_TRUE(r.metadataCreated);
  EXPECT_TRUE(r.settingsCreated);
  EXPECT_EQ(listText(), "Старая|" + path("gone.fdb") + "|Нет|C:\\Root|||||||||\r\n" +
                            "Локальная база|" + meta + "|Да|" + home + "||" + r.settings +
                            "|||||||\r\n");
  EXPECT_EQ(scalar(r.metadata, "select count(*) from PROJECT"), "0");
  EXPECT_EQ(scalar(r.settings, "select count(*) from SECTIONS"), "0");
  EXPECT_FALSE(FirstStart::needed(fs, list));

  std::filesystem::remove(list);
  std::filesystem::remove(r.settings);
  db::Connection(db::ConnectionParams{.database = meta, .user = "SYSDBA", .charset = "WIN1251"})
      .execute("insert into PROJECT (PROJECTID, NAMEPROJECT) values (7, 'Мой')");
  FirstStart::Result again = FirstStart::run(home, list, "SYSDBA", "", fs);
  EXPECT_FALSE(again.metadataCreated);
  EXPECT_TRUE(again.settingsCreated);
  EXPECT_EQ(scalar(meta, "select NAMEPROJECT from PROJECT"), "Мой");
}

TEST_F(FirstStartTest, TheLoginAtTheStartOffersItAndYesLogsInToTheNewEntry) {
  framework::ScriptedPrompter prompter;
  framework::SettingsStore store(prompter, fs);
  ShellSession session;
  session.settingsStore = &store;
  LoginSequence no(session, prompter, fs, list);
  no.offerFirstStart(dir.path().string());
  LoginSequence::Result r = no.run("SYSDBA", "", "");
  EXPECT_FALSE(r.connected);
  EXPECT_FALSE(r.firstStart);
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: Не найден файл с списком баз данных",
                                      "yesno: " + std::string(FirstStart::kQuestion)}));
  EXPECT_FALSE(std::filesystem::exists(list));
  EXPECT_FALSE(std::filesystem::exists(path("klonar.fdb")));

  prompter.clearShown();
  prompter.queueAnswer(framework::Answer::Yes);
  LoginSequence yes(session, prompter, fs, list);
  yes.offerFirstStart(dir.path().string());
  r = yes.run("SYSDBA", "", "");
  EXPECT_TRUE(r.firstStart);
  EXPECT_TRUE(r.connected);
  EXPECT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(session.DBInfo.PathDB, path("klonar.fdb"));
  EXPECT_EQ(store.loginStoreName(), path("klonar_ini.fdb"));
  EXPECT_TRUE(session.dmKlonarConn->cnKlonar().isOpen());

  // Logged in, nothing is offered again.
  prompter.clearShown();
  r = yes.run("SYSDBA", "", "");
  EXPECT_TRUE(r.connected);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST(NewMetadataSet, TheSettingsStoreGoesBesideTheDatabase) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/klonar.fdb", "/data/klonar_ini.fdb"},
      {"srv:C:\\DB\\META.GDB", "srv:C:\\DB\\META_ini.GDB"},
      {"srv/3051:/var/db/x.y/klonar", "srv/3051:/var/db/x.y/klonar_ini"},
      {" klonar.fdb ", "klonar_ini.fdb"},
      {"", ""},
  };
  for (const auto& [metadata, settings] : cases)
    EXPECT_EQ(NewMetadataSet::settingsBeside(metadata), settings) << metadata;
}

// Nothing is overwritten: an existing settings file stops the creation before the metadata
// database is made.
TEST(NewMetadataSet, AnExistingFileStopsTheCreationBeforeAnythingIsMade) {
  platform::TempFolder dir;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  NewMetadataSet set{(dir / "meta.fdb").string(), (dir / "meta_ini.fdb").string()};
  std::ofstream(set.settings) << "mine";
  EXPECT_THROW(set.create("SYSDBA", "", fs), Error);
  EXPECT_FALSE(std::filesystem::exists(set.metadata));
  std::filesystem::remove(set.settings);
  set.create("SYSDBA", "", fs);
  EXPECT_TRUE(std::filesystem::exists(set.metadata));
  EXPECT_TRUE(std::filesystem::exists(set.settings));
}
