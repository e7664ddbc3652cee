#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ImportFixture.h"
#include "ItemsRestored.h"
#include "support/ChildProcess.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// Where SIGKILL comes: once the text is in the log.
struct KillPoint {
  const char* name;
  const char* waitFor;
};

void PrintTo(const KillPoint& k, std::ostream* os) {
  *os << k.name;
}

class ImportKill : public ImportFixture, public ::testing::WithParamInterface<KillPoint> {
 protected:
  std::vector<std::string> journals() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(work()))
      if (e.path().filename().string().rfind("klonar-journal-", 0) == 0)
        found.push_back(e.path().filename().string());
    return found;
  }
};

}  // namespace

// An import killed at any point is put right by a plain re-run of import-updates: it
// restores the new database from the killed import's journal first, then loads. The new
// database ends with the schema it had (the import puts back all it switched off and
// dropped: isql -x the same) and the file's rows, with no journal and no restore script
// left.
TEST_P(ImportKill, APlainRerunEndsAsACompletedImport) {
  std::string before = extractedSchema(newDb.params());
  ChildProcess killed(args("import-updates"), work() / "out.log", work() / "err.log");
  ASSERT_TRUE(killed.waitForOutput(GetParam().waitFor, 60s));
  killed.signal(SIGKILL);
  ASSERT_EQ(killed.wait(60s).signal, SIGKILL);
  ASSERT_EQ(journals().size(), 1u) << "the killed import left nothing to restore";

  ChildProcess rerun(args("import-updates"), work() / "out.log", work() / "err.log");
  ChildProcess::Exit exit = rerun.wait(300s);
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.code, 0) << ChildProcess::readText(work() / "out.log");
  std::string log = ChildProcess::readText(work() / "out.log");
  EXPECT_NE(log.find("Восстановление по журналу завершено."), std::string::npos);
  EXPECT_EQ(extractedSchema(newDb.params()), before);
  EXPECT_EQ(newDb.rows(kFingerprint), exported);
  expectItemsRestored(newDb);
  EXPECT_EQ(newDb.scalar("select mon$forced_writes from mon$database"), "1");
  EXPECT_TRUE(journals().empty());
  EXPECT_FALSE(std::filesystem::exists(work() / "klonar-restore.sql"));
}

INSTANTIATE_TEST_SUITE_P(
    Import, ImportKill,
    ::testing::Values(KillPoint{"AfterTheKeyIsDropped", "Для восстановления ограничения: "},
                      KillPoint{"MidLoad", "Восстановление новых данных из файла: "},
                      KillPoint{"MidRestore", "Создание ограничения: "}),
    [](const ::testing::TestParamInfo<KillPoint>& i) { return std::string(i.param.name); });
