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
  int keys = 0;
  for (const std::string& l : log())
    if (l.rfind("Для восстановления ограничения: ALTER TABLE ", 0) == 0) {
      ++keys;
      EXPECT_NE(l.find(" FOREIGN KEY  ("), std::string::npos) << l;
    }
  EXPECT_EQ(keys, 2);
}
