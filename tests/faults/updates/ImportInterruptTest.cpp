#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ImportFixture.h"
#include "ItemsRestored.h"
#include "generation/GenFixture.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// The recipient on the test harness's server, whose monitoring tables show when the load
// has reached its records.
const TestServer& server() {
  static TestServer s = [] {
    TestServer loaded;
    TestServer::load(loaded);
    return loaded;
  }();
  return s;
}

class ImportInterrupt : public ImportFixture {
 protected:
  ImportInterrupt() : ImportFixture(server()) {}
  // Waits until the import has written records of ITEMS; false when it ended first.
  bool waitUntilLoading(ChildProcess& import) const {
    bool loading = false;
    waitUntil(
        [&] {
          loading = TestServer::recordsWrittenByOthers(newDb.params(), "ITEMS") > 0;
          return loading || !import.running();
        },
        60s);
    return loading && import.running();
  }
};

}  // namespace

// The first SIGINT or SIGTERM, in the middle of the load, stops the import after the record
// being loaded: the table is left as it was (its changes since the file was written kept),
// the trigger, the index, the foreign key and the forced writes are back on, and the
// program exits 1 by itself.
TEST_F(ImportInterrupt, StopsAfterTheRecordAndRestoresTheRecipient) {
  ASSERT_NE(server().port, 0);
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
    ChildProcess child(args("import-updates"), work() / "out.log", work() / "err.log");
    ASSERT_TRUE(child.waitForOutput("Восстановление новых данных из файла: ", 60s))
        << testing::PrintToString(ChildProcess::readLines(work() / "out.log"))
        << testing::PrintToString(ChildProcess::readLines(work() / "err.log"));
    ASSERT_TRUE(waitUntilLoading(child));
    child.signal(sig);
    ChildProcess::Exit exit = child.wait(120s);
    EXPECT_TRUE(exit.exited) << "ended by signal " << exit.signal;
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(ChildProcess::readLines(work() / "err.log"),
              std::vector<std::string>{"klonar-cli: получен сигнал остановки; повторный сигнал "
                                       "завершит программу сразу"});
    std::vector<std::string> log = ChildProcess::readLines(work() / "out.log");
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"", "Количество ошибок: 0", "Количество предупреждений: 0",
                                        "Количество ошибок в скрипте: 0"}));
    // The stop came after a record the load had reached.
    long long stoppedAfter = 0;
    const std::string head = "Импорт остановлен пользователем после записи ";
    for (const std::string& l : log)
      if (l.rfind(head, 0) == 0 &&
          l.find(" таблицы ITEMS; изменения этой таблицы отменены.") != std::string::npos)
        stoppedAfter = std::stoll(l.substr(head.size()));
    EXPECT_GT(stoppedAfter, 0);
    EXPECT_EQ(newDb.scalar("select count(*) from ITEMS"), std::to_string(kRows + 1));
    EXPECT_EQ(newDb.scalar("select NAME from ITEMS where ID = 1"), "было");
    expectItemsRestored(newDb);
    EXPECT_EQ(newDb.scalar("select mon$forced_writes from mon$database"), "1");
  }
}
