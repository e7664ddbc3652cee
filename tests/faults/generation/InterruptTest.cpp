#include <csignal>

#include "GenerationFault.h"

using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

class EmbeddedFault : public GenerationFault {
 protected:
  void SetUp() override { build(Place{"", work(), "masterkey"}); }
};

class Interrupt : public EmbeddedFault, public ::testing::WithParamInterface<int> {};

}  // namespace

// SIGINT (Ctrl+C) or SIGTERM during the copy: the copy ends after the record being copied,
// the restore phase puts the new database back as it was before the run (rows aside) and
// the program exits 1.
TEST_P(Interrupt, StopsTheCopyAndRestoresTheNewDatabase) {
  RecipientState before = state(newDatabase());
  auto child = startAndSignalDuringCopy(GetParam());
  expectStoppedAndRestored(child->wait(120s), before);
}

INSTANTIATE_TEST_SUITE_P(Embedded, Interrupt, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGINT ? "Sigint" : "Sigterm");
                         });

// A second signal ends the program at once, by that signal; the keys it had dropped are
// in the log, each as the statement that re-creates it.
TEST_F(EmbeddedFault, ASecondSignalEndsAtOnceAndTheLogKeepsTheKeys) {
  auto child = startAndSignalDuringCopy(SIGINT);
  // Two signals sent together would merge into one.
  ASSERT_TRUE(child->waitForError("klonar-cli: получен сигнал остановки", 10s));
  child->signal(SIGINT);
  ChildProcess::Exit exit = child->wait(60s);
  EXPECT_FALSE(exit.exited);
  EXPECT_EQ(exit.signal, SIGINT);
  int foreign = 0, primary = 0;
  for (const std::string& l : log())
    if (l.rfind("Для восстановления ограничения: ALTER TABLE ", 0) == 0) {
      foreign += l.find(" FOREIGN KEY  (") != std::string::npos ? 1 : 0;
      primary += l.find(" PRIMARY KEY (ID) USING INDEX RDB$PRIMARY") != std::string::npos ? 1 : 0;
    }
  EXPECT_EQ(foreign, 2);
  EXPECT_EQ(primary, 3);
}

// Through the embedded engine a second run on the new database, from another metadata
// database, is refused by the engine's own lock with one line naming the database, before
// it changes anything or reads the first run's journal; the first run ends as it would
// alone.
TEST_F(EmbeddedFault, ASecondProcessIsRefusedAndTheFirstRunGoesOn) {
  RecipientState before = state(newDatabase());
  std::string otherMeta = (work() / "meta2.fdb").string();
  std::filesystem::copy_file(metadata(), otherMeta);
  auto first = startGenerate();
  ASSERT_TRUE(first->waitForOutput("SQL: select A.* from A A", 60s));
  std::vector<std::string> args = generateArgs();
  args[3] = otherMeta;
  ChildProcess second(args, work() / "second.log", work() / "second-err.log");
  ChildProcess::Exit refused = second.wait(120s);
  EXPECT_TRUE(refused.exited);
  EXPECT_EQ(refused.code, 1);
  std::string err = ChildProcess::readText(work() / "second-err.log");
  EXPECT_EQ(err.rfind("DatabaseError: Генерация не начата: ", 0), 0u) << err;
  EXPECT_NE(err.find("не открылась новая база данных " + newDatabase() + " ("), std::string::npos)
      << err;
  EXPECT_EQ(ChildProcess::readText(work() / "second.log").find("журнал"), std::string::npos);
  EXPECT_TRUE(first->running()) << "the refusal waited for the first run to end";

  ChildProcess::Exit exit = first->wait(300s);
  EXPECT_EQ(exit.code, 0) << ChildProcess::readText(work() / "err.log");
  RecipientState after = state(newDatabase());
  EXPECT_EQ(after.triggers, before.triggers);
  EXPECT_EQ(after.indexes, before.indexes);
  EXPECT_EQ(after.keys, before.keys);
  EXPECT_EQ(after.a, kRows);
  EXPECT_TRUE(after.forcedWrites);
  EXPECT_TRUE(journals().empty());
}
