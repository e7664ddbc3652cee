#include <csignal>

#include "ServerFault.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

class ServerInterrupt : public ServerFault, public ::testing::WithParamInterface<int> {};

}  // namespace

// Against a server too, SIGINT or SIGTERM stops the copy after the record being copied and
// the restore puts the new database back as it was.
TEST_P(ServerInterrupt, StopsTheCopyAndRestoresTheNewDatabase) {
  RecipientState before = state(newDatabase());
  auto child = startAndSignalDuringCopy(GetParam());
  expectStoppedAndRestored(child->wait(120s), before);
}

INSTANTIATE_TEST_SUITE_P(Server, ServerInterrupt, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGINT ? "Sigint" : "Sigterm");
                         });

// copy-table against a server, Ctrl+C during the copy: the rows posted so far are
// committed and the program ends by itself with exit 1 (it used to die of SIGSEGV while
// the client library shut its connections down).
TEST_F(ServerFault, CopyTableStopsCleanlyOnCtrlC) {
  std::vector<std::string> args = {GenerationFault::cli(),
                                   "copy-table",
                                   "--by",
                                   "name",
                                   "--source",
                                   oldDatabase(),
                                   "--source-table",
                                   "A",
                                   "--recipient",
                                   newDatabase(),
                                   "--recipient-table",
                                   "A",
                                   "--source-password",
                                   server_.password,
                                   "--recipient-password",
                                   server_.password};
  ChildProcess child(args, work() / "out.log", work() / "err.log");
  ASSERT_TRUE(waitUntilCopying(child, "A"));
  child.signal(SIGINT);
  ChildProcess::Exit exit = child.wait(60s);
  EXPECT_TRUE(exit.exited) << "ended by signal " << exit.signal;
  EXPECT_EQ(exit.code, 1);
  EXPECT_NE(ChildProcess::readText(work() / "err.log").find("Копирование прекращено пользователем"),
            std::string::npos);
  RecipientState after = state(newDatabase());
  EXPECT_GT(after.a, 0);
  EXPECT_LT(after.a, kRows);
}
