#include <signal.h>

#include <filesystem>
#include <fstream>

#include "GenerationFault.h"

using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// The reader process that the run started: the child of the run named klonar-reader; -1
// when there is none (yet).
pid_t readerOf(pid_t run) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string pid, comm, state;
    long parent = 0;
    if (!(stat >> pid >> comm >> state >> parent)) continue;
    if (parent == run && comm == "(klonar-reader)") return std::stoi(pid);
  }
  return -1;
}

class LostReader : public GenerationFault {
 protected:
  void SetUp() override { build(Place{"", work(), "masterkey"}); }
};

}  // namespace

// The reader of the old database killed during the copy ends the run as a lost connection
// to the old database does: one line on stderr that says how the reader ended, exit 1, and
// the new database restored (triggers, indexes, keys, forced writes), with the rows of A
// stored before kept and nothing left for a restore script.
TEST_F(LostReader, EndsTheRunWithItsLineAndRestoresTheNewDatabase) {
  RecipientState before = state(newDatabase());
  auto child = startGenerate();
  ASSERT_TRUE(child->waitForOutput("SQL: select A.* from A A", 60s));
  pid_t reader = readerOf(child->pid());
  ASSERT_GT(reader, 0);
  ASSERT_EQ(::kill(reader, SIGKILL), 0);
  ChildProcess::Exit exit = child->wait(120s);

  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.code, 1);
  std::string fault = "Генерация прервана: потеряно соединение с старой базой данных " +
                      oldDatabase() + " (Процесс чтения старой базы данных завершён сигналом 9)";
  EXPECT_EQ(errors(), std::vector<std::string>{"DatabaseError: " + fault + "."});
  std::vector<std::string> end = lastLines(5);
  EXPECT_EQ(end, (std::vector<std::string>{fault, "", "Количество ошибок: 1",
                                           "Количество предупреждений: 0",
                                           "Количество ошибок в скрипте: 0"}));
  RecipientState after = state(newDatabase());
  EXPECT_EQ(after.triggers, before.triggers);
  EXPECT_EQ(after.indexes, before.indexes);
  EXPECT_EQ(after.keys, before.keys);
  EXPECT_TRUE(after.forcedWrites);
  EXPECT_LT(after.a, kRows);
  EXPECT_EQ(after.b, 0);
  EXPECT_EQ(after.c, 0);
  EXPECT_EQ(after.generator, after.maxA);
  EXPECT_FALSE(std::filesystem::exists(restoreScript()));
  EXPECT_TRUE(journals().empty());
}
