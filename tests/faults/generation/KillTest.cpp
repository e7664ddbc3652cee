#include <csignal>

#include "GenerationFault.h"
#include "support/TempDatabase.h"

using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// Where SIGKILL comes: once every text of waitFor is in the log, in that order.
struct KillPoint {
  const char* name;
  std::vector<const char*> waitFor;
  long rows;     // of each old table
  long bigRows;  // of the new database's table BIG, which makes switching its index on slow
};

void PrintTo(const KillPoint& k, std::ostream* os) {
  *os << k.name;
}

class Kill : public GenerationFault, public ::testing::WithParamInterface<KillPoint> {};

}  // namespace

// A generation killed at any point (power cut, OOM killer, kill -9) is put right by a plain
// re-run of the same command: it restores the new database from the killed run's journal
// first, then runs. The new database ends with the schema of a completed run (isql -x, so
// keys with their rules, triggers, indexes and their states) and its rows, generator and
// forced writes, with no journal and no restore script left. A re-run after a kill during
// the restore refuses the rows the killed run had committed (exit 3), as any second run
// does.
TEST_P(Kill, APlainRerunEndsAsACompletedRun) {
  const KillPoint& k = GetParam();
  build(Place{"", work(), "masterkey"}, "", k.rows, k.bigRows);
  // The completed run to compare with: the same project from an empty old database.
  std::string refOld = (work() / "ref-old.fdb").string();
  std::string refNew = (work() / "ref-new.fdb").string();
  recreateDatabase(params(refOld), kSourceSchema);
  makeRecipient(refNew, k.bigRows);
  addProject(2, refOld, refNew);
  ChildProcess reference(generateArgs(2), work() / "ref.log", work() / "ref-err.log");
  ASSERT_EQ(reference.wait(120s).code, 0) << ChildProcess::readText(work() / "ref.log");

  auto killed = startGenerate();
  for (const char* text : k.waitFor)
    ASSERT_TRUE(killed->waitForOutput(text, 60s)) << text;
  killed->signal(SIGKILL);
  ASSERT_EQ(killed->wait(60s).signal, SIGKILL);
  ASSERT_EQ(journals().size(), 1u) << "the killed run left nothing to restore";

  ChildProcess::Exit exit = startGenerate()->wait(300s);
  EXPECT_TRUE(exit.exited && (exit.code == 0 || exit.code == 3)) << exit.code;
  EXPECT_TRUE(logHas("Восстановление по журналу завершено."))
      << ChildProcess::readText(work() / "out.log").substr(0, 6000);
  EXPECT_EQ(schema(newDatabase()), schema(refNew));
  RecipientState s = state(newDatabase());
  EXPECT_EQ(s.a, k.rows);
  EXPECT_EQ(s.b, k.rows);
  EXPECT_EQ(s.c, k.rows);
  EXPECT_EQ(s.maxA, k.rows - 1);
  EXPECT_EQ(s.generator, s.maxA);
  EXPECT_TRUE(s.forcedWrites);
  EXPECT_TRUE(journals().empty());
  EXPECT_FALSE(std::filesystem::exists(restoreScript()));
}

INSTANTIATE_TEST_SUITE_P(
    Embedded, Kill,
    ::testing::Values(
        // Both keys' statements logged: the first key is dropped, the second maybe.
        KillPoint{"AfterTheKeysAreDropped", {"REFERENCES A (", "REFERENCES B ("}, 2000, 0},
        KillPoint{"MidCopy", {"SQL: select A.* from A A"}, 200000, 0},
        // Keys coming back, then the triggers and the indexes, BIG_NAME slowest of all.
        KillPoint{"MidRestore", {"Создание ограничения: "}, 2000, 300000}),
    [](const ::testing::TestParamInfo<KillPoint>& i) { return std::string(i.param.name); });
