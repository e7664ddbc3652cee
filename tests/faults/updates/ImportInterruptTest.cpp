#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "ImportFixture.h"
#include "ItemsRestored.h"
#include "generation/GenFixture.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

using ImportInterrupt = ImportFixture;

}  // namespace

// The first SIGINT or SIGTERM stops the import after the record being loaded: the table is
// left as it was (its changes since the file was written kept), the trigger, the index,
// the foreign key and the forced writes are back on, and the program exits 1 by itself.
TEST_F(ImportInterrupt, StopsAfterTheRecordAndRestoresTheRecipient) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
    ChildProcess child(args("import-updates"), work() / "out.log", work() / "err.log");
    ASSERT_TRUE(child.waitForOutput("Восстановление новых данных из файла: ", 60s));
    std::this_thread::sleep_for(300ms);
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
    bool stopLine = false;
    for (const std::string& l : log)
      stopLine = stopLine ||
                 (l.rfind("Импорт остановлен пользователем после записи ", 0) == 0 &&
                  l.find(" таблицы ITEMS; изменения этой таблицы отменены.") != std::string::npos);
    EXPECT_TRUE(stopLine);
    EXPECT_EQ(newDb.scalar("select count(*) from ITEMS"), std::to_string(kRows + 1));
    EXPECT_EQ(newDb.scalar("select NAME from ITEMS where ID = 1"), "было");
    expectItemsRestored(newDb);
    EXPECT_EQ(newDb.scalar("select mon$forced_writes from mon$database"), "1");
  }
}
