#include <algorithm>
#include <csignal>
#include <fstream>

#include "GenerationFault.h"
#include "base/IniFile.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// A Firebird server of the test's own, in its work folder, on a free port: killing it
// touches no other test.
class LostServer : public GenerationFault {
 protected:
  void SetUp() override {
    dir_ = work() / "fbserver";
    std::string out;
    ASSERT_EQ(runCommand(std::string(KLONAR_FBSERVER_SCRIPT) + " start '" + dir_.string() + "'",
                         &out, true),
              0)
        << out;
    IniFile info;
    info.parse("[s]\n" + ChildProcess::readText(dir_ / "server.info"));
    place_ = Place{"127.0.0.1/" + info.readString("s", "port") + ":", info.readString("s", "data"),
                   info.readString("s", "password")};
    build(place_);
  }
  void TearDown() override {
    runCommand(std::string(KLONAR_FBSERVER_SCRIPT) + " stop '" + dir_.string() + "'");
  }
  void killServer() {
    pid_t pid = std::stoi(ChildProcess::readText(dir_ / "pid"));
    ::kill(pid, SIGKILL);
  }
  // The new database's file, opened without the (dead) server.
  std::string newFile() const { return newDatabase().substr(place_.prefix.size()); }

  std::filesystem::path dir_;
  Place place_;
};

}  // namespace

// The server dies while a table is copied: the run stops at once, tries the restore once
// (one "Connect False"), says it could not switch the forced writes back on, ends with
// exit 1 and one line on stderr, and leaves a restore script that puts the new database's
// triggers, indexes and keys back once it can be reached again.
TEST_F(LostServer, EndsWithOneLineAndARestoreScript) {
  RecipientState before = state(newDatabase());
  auto child = startGenerate();
  ASSERT_TRUE(child->waitForOutput("SQL: select A.* from A A", 60s));
  ASSERT_TRUE(waitUntilCopying(*child, "A"));
  killServer();
  ChildProcess::Exit exit = child->wait(120s);

  EXPECT_TRUE(exit.exited) << "ended by signal " << exit.signal;
  EXPECT_EQ(exit.code, 1);
  std::vector<std::string> err = errors();
  ASSERT_EQ(err.size(), 1u);
  const std::string head = "DatabaseError: Генерация прервана: потеряно соединение с ";
  ASSERT_EQ(err[0].rfind(head, 0), 0u) << err[0];
  std::string fault = err[0].substr(std::string("DatabaseError: ").size());
  fault.pop_back();  // the full stop of "%s: %s."
  EXPECT_EQ(lastLines(6),
            (std::vector<std::string>{
                fault, "Невыполненные команды восстановления записаны в файл " + restoreScript(),
                "", "Количество ошибок: 2", "Количество предупреждений: 0",
                "Количество ошибок в скрипте: 0"}));
  std::vector<std::string> all = log();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Connect False"), 1);
  // The forced writes, off for the load, cannot be switched on without the server: the
  // run says so, with the command that does it.
  std::vector<std::string> end = lastLines(7);
  EXPECT_EQ(end[0].rfind("Не удалось включить синхронную запись (Forced Writes) новой базы "
                         "данных " +
                             newDatabase() + " (",
                         0),
            0u)
      << end[0];
  EXPECT_NE(end[0].find("; включите её командой gfix -write sync " + newDatabase()),
            std::string::npos);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Включение транзакций"), 0);

  RecipientState left = state(newFile());
  EXPECT_EQ(left.a, 0);  // the table's transaction died with the server
  EXPECT_FALSE(left.forcedWrites);
  EXPECT_TRUE(left.keys.empty());
  EXPECT_NE(left.triggers, before.triggers);
  ASSERT_TRUE(applyRestoreScript(newFile()));
  RecipientState restored = state(newFile());
  EXPECT_EQ(restored.triggers, before.triggers);
  EXPECT_EQ(restored.indexes, before.indexes);
  EXPECT_EQ(restored.keys, before.keys);
}
