#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "ItemsRestored.h"
#include "generation/GenFixture.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// The real klonar-cli loading an update file of 200,000 rows into a recipient with a
// trigger, an index and a foreign key, whose rows changed since the file was written.
class ImportInterrupt : public GenFixture {
 protected:
  static constexpr int kRows = 200000;
  void SetUp() override {
    newDb.execute(
        {"create table KINDS (KINDID integer not null primary key)",
         "create table ITEMS (ID integer not null primary key, KINDID integer, NAME "
         "varchar(40), constraint FK_ITEMS_KINDS foreign key (KINDID) references KINDS)",
         "create index ITEMS_NAME on ITEMS (NAME)",
         "create trigger ITEMS_BI for ITEMS before insert as begin new.NAME = upper(new.NAME); end",
         "insert into KINDS values (1)",
         "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kRows) +
             ") do begin insert into ITEMS values (:i, 1, 'запись ' || :i); i = i + 1; end end"});
    addProject(1);
    updates_ = meta.folder().path() / "upd";
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = '" + updates_.string() + "'"});
    addTable(1, 1, "ITEMS", "ID");
    meta.execute({"update TABLES set ISUPDATEDATA = 'Y'"});
    cnKlonar.reset();
    std::string out;
    ASSERT_EQ(runCommand(command("export-updates"), &out, true), 0) << out;
    // What the import is to overwrite, and must not when it is stopped.
    newDb.execute({"update ITEMS set NAME = 'было' where ID = 1",
                   "insert into ITEMS values (" + std::to_string(kRows + 1) + ", 1, 'новая')"});
  }
  std::string command(const std::string& name) const {
    return "'" + binary("klonar-cli").string() + "' " + name + " --project 1 --metadata '" +
           meta.path() + "' --user SYSDBA --options-file '" +
           (meta.folder().path() / "options.ini").string() + "'";
  }
  std::vector<std::string> args(const std::string& name) const {
    return {binary("klonar-cli").string(),
            name,
            "--project",
            "1",
            "--metadata",
            meta.path(),
            "--user",
            "SYSDBA",
            "--options-file",
            (meta.folder().path() / "options.ini").string()};
  }
  std::filesystem::path work() const { return meta.folder().path(); }

  std::filesystem::path updates_;
};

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
