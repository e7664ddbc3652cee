#include <csignal>

#include "ServerFault.h"
#include "db/Connection.h"
#include "support/TempDatabase.h"
#include "support/WaitUntil.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// Two runs on one new database on the test harness's server.
class ServerRunLock : public ServerFault {
 protected:
  ServerRunLock() : ServerFault(true) {}
  // The arguments of another command on the same project and options.
  std::vector<std::string> commandArgs(const std::string& command,
                                       std::vector<std::string> more = {}) const {
    std::vector<std::string> args = generateArgs();
    args[1] = command;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Waits until some attachment of the new database carries a run's lock; its text.
  std::string lockHolder(ChildProcess& run) const {
    db::Connection c(params(newDatabase()));
    std::string holder;
    waitUntil(
        [&] {
          std::vector<std::string> found = queryRows(
              c,
              "select mon$variable_value from mon$context_variables where mon$variable_name = "
              "'KLONAR_RUN'");
          c.close();
          if (!found.empty()) holder = found.front();
          return !holder.empty() || !run.running();
        },
        60s);
    return holder;
  }
  // What a run that ended as it would alone leaves: the new database's triggers, indexes
  // and keys as before, every row copied, the generator at the copied maximum, its forced
  // writes on again and no journal.
  void expectCompleted(const RecipientState& before) const {
    RecipientState after = state(newDatabase());
    EXPECT_EQ(after.triggers, before.triggers);
    EXPECT_EQ(after.indexes, before.indexes);
    EXPECT_EQ(after.keys, before.keys);
    EXPECT_EQ(after.a, kRows);
    EXPECT_EQ(after.c, kRows);
    EXPECT_EQ(after.generator, after.maxA);
    EXPECT_TRUE(after.forcedWrites);
    EXPECT_TRUE(journals().empty());
  }
};

}  // namespace

// While a generation holds the new database, another generation, an import of an update
// file and a recovery are each refused at once (the first run still going), with a line
// naming the run that holds it, and change nothing: the first run ends as it would alone.
TEST_F(ServerRunLock, ASecondRunIsRefusedAtOnceAndTheFirstGoesOn) {
  RecipientState before = state(newDatabase());
  auto first = startGenerate();
  std::string holder = lockHolder(*first);
  ASSERT_EQ(holder.rfind("генерация, проект 1; klonar, процесс " + std::to_string(first->pid()), 0),
            0u)
      << holder;
  std::vector<std::vector<std::string>> others = {
      generateArgs(), commandArgs("import-update", {"--table", "A"}), commandArgs("recover")};
  for (const std::vector<std::string>& args : others) {
    SCOPED_TRACE(args[1]);
    ChildProcess second(args, work() / "second.log", work() / "second-err.log");
    ChildProcess::Exit exit = second.wait(120s);
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 1);
    std::vector<std::string> err = ChildProcess::readLines(work() / "second-err.log");
    ASSERT_EQ(err.size(), 1u) << ChildProcess::readText(work() / "second-err.log");
    EXPECT_EQ(err[0], "DatabaseError: Новая база данных " + newDatabase() +
                          " занята другим запуском (" + holder + "); запуск не начат.");
    EXPECT_TRUE(first->running()) << "the refusal waited for the first run to end";
  }
  ChildProcess::Exit exit = first->wait(300s);
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.code, 0) << ChildProcess::readText(work() / "err.log");
  expectCompleted(before);
}

// The lock of a run killed on a server dies with its attachment: the plain re-run is not
// refused, restores the new database from the killed run's journal and ends as a
// completed run.
TEST_F(ServerRunLock, AKilledRunBlocksNoReRun) {
  RecipientState before = state(newDatabase());
  auto killed = startGenerate();
  ASSERT_TRUE(killed->waitForOutput("SQL: select A.* from A A", 60s));
  killed->signal(SIGKILL);
  ASSERT_EQ(killed->wait(60s).signal, SIGKILL);
  ASSERT_EQ(journals().size(), 1u);

  ChildProcess::Exit exit = startGenerate()->wait(300s);
  EXPECT_TRUE(exit.exited && (exit.code == 0 || exit.code == 3)) << exit.code;
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_TRUE(logHas("Восстановление по журналу завершено."));
  expectCompleted(before);
}
