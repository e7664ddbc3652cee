#include <gtest/gtest.h>

#include <algorithm>

#include "GenFixture.h"
#include "base/Error.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

using namespace klonar;
using klonar::test::GenFixture;
using klonar::test::TestServer;

namespace {

class ServerRun : public GenFixture {};

}  // namespace

// Over the network: a wrong password is "Connect False" with the server's reason, and the
// run stops before it begins; with the right one the rows arrive.
TEST_F(ServerRun, AWrongPasswordIsLoggedAndTheRightOneCopies) {
  TestServer server;
  ASSERT_TRUE(TestServer::load(server));
  db::ConnectionParams p;
  p.user = server.user;
  p.password = server.password;
  p.charset = "WIN1251";
  std::string oldPath = server.database("gen_old.fdb"), newPath = server.database("gen_new.fdb");
  const std::string table = "create table T (ID integer not null primary key, NAME varchar(20))";
  p.database = oldPath;
  test::recreateDatabase(p, {table, "insert into T values (1, 'Сеть')"});
  p.database = newPath;
  test::recreateDatabase(p, {table});
  meta.execute({"insert into PROJECT (PROJECTID, OLDALIASNAME, ALIASNAME) values (1, '" + oldPath +
                "', '" + newPath + "')"});
  addTable(1, 1, "T", "ID");
  open();
  gen->passwords().source.password = server.password + "-wrong";
  gen->passwords().recipient.password = server.password;
  std::string thrown;
  try {
    gen->run();
  } catch (const Error& e) {
    thrown = e.message();
  }
  EXPECT_EQ(thrown.rfind("Генерация не начата: не открылась старая база данных " + oldPath, 0), 0u)
      << thrown;
  std::vector<std::string> errors = errorLines();
  ASSERT_EQ(errors.size(), 5u);  // and "Ошибка №1", its CR, the line that names the database
  EXPECT_EQ(errors[0], "Connect False");
  EXPECT_NE(errors[1].find("password"), std::string::npos) << errors[1];
  EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");

  gen->passwords().source.password = server.password;
  gen->run();
  p.database = newPath;
  db::Connection c(p);
  c.open();
  EXPECT_TRUE(errorLines().empty());
  db::Statement st(c);
  st.prepare("select NAME from T");
  st.execute();
  ASSERT_TRUE(st.fetch());
  EXPECT_EQ(st.value(0).text(), "Сеть");
}

namespace {

// A database of the test server with the given tables, made anew.
std::string serverDatabase(const TestServer& server, const std::string& file,
                           const std::vector<std::string>& ddl) {
  db::ConnectionParams p;
  p.user = server.user;
  p.password = server.password;
  p.charset = "WIN1251";
  p.database = server.database(file);
  test::recreateDatabase(p, ddl);
  return p.database;
}

}  // namespace

// The new database shut down while a table is copied: the copy stops at once, the restore
// is tried once and ends at its first step, what it left undone goes to the restore script,
// and the log and the error the run ends with name the fault on one line each. Once the
// database is back online, the script restores the key and the trigger.
TEST_F(ServerRun, ALostConnectionHaltsTheRunAndLeavesARestoreScript) {
  TestServer server;
  ASSERT_TRUE(TestServer::load(server));
  std::string rows;
  for (int i = 1; i <= 20; ++i)
    rows += " insert into T values (" + std::to_string(i) + ", 1);";
  std::string oldPath =
      serverDatabase(server, "halt_old.fdb",
                     {"create table K (ID integer not null primary key)",
                      "create table T (ID integer not null primary key, K_ID integer)",
                      "insert into K values (1)", "execute block as begin" + rows + " end"});
  std::string newPath =
      serverDatabase(server, "halt_new.fdb",
                     {"create table K (ID integer not null primary key)",
                      "create table T (ID integer not null primary key, K_ID integer, "
                      "constraint FK_T_K foreign key (K_ID) references K (ID))",
                      "create trigger T_BI for T before insert as begin end"});
  meta.execute({"insert into PROJECT (PROJECTID, OLDALIASNAME, ALIASNAME) values (1, '" + oldPath +
                "', '" + newPath + "')"});
  addTable(1, 1, "K", "ID");
  addTable(2, 2, "T", "ID");
  open();
  // One table at a time: the label follows every record of T.
  gen->copyJobs = 1;
  gen->passwords().source.password = server.password;
  gen->passwords().recipient.password = server.password;
  std::string script = (meta.folder().path() / "restore.sql").string();
  gen->restoreScriptPath = script;
  std::string gfix = "gfix -user " + server.user + " -password " + server.password + " ";
  bool shut = false;
  events.condition = [&] {
    if (!shut && log.label() == "Копирование таблицы T запись 5")
      shut = test::runCommand(gfix + "-shut full -force 0 " + newPath) == 0;
    return false;
  };

  std::string fault;
  try {
    gen->run();
  } catch (const Error& e) {
    fault = e.message();
  }
  ASSERT_TRUE(shut);
  std::string head = "Генерация прервана: потеряно соединение с новой базой данных " + newPath;
  EXPECT_EQ(fault.rfind(head, 0), 0u) << fault;
  EXPECT_EQ(fault.find('\n'), std::string::npos);
  std::vector<std::string> all = lines();
  ASSERT_GE(all.size(), 9u);
  // The forced writes, switched off for the run, cannot be switched back on a database
  // that is shut down: the run says so, with the command that does it by hand.
  EXPECT_EQ(std::vector<std::string>(all.end() - 9, all.end()),
            (std::vector<std::string>{
                "Источник отсоединён.", "Получатель отсоединён.",
                "Не удалось включить синхронную запись (Forced Writes) новой "
                "базы данных " +
                    newPath + " (database " + newPath.substr(newPath.find(':') + 1) +
                    " shutdown); включите её командой gfix -write sync " + newPath,
                fault, "Невыполненные команды восстановления записаны в файл " + script, "",
                "Количество ошибок: 2", "Количество предупреждений: 0",
                "Количество ошибок в скрипте: 0"}));
  // One error for the copy, one for the single try of the restore; no step after it.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Connect False"), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Работа с таблицей T завершена"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Включение транзакций"), 0);

  ASSERT_EQ(test::runCommand(gfix + "-online " + newPath), 0);
  db::ConnectionParams p;
  p.database = newPath;
  p.user = server.user;
  p.password = server.password;
  auto scalar = [&](const std::string& sql) {
    db::Connection c(p);
    db::Statement st(c);
    st.prepare(sql);
    st.execute();
    return st.fetch() ? st.value(0).text() : std::string();
  };
  const std::string key =
      "select count(*) from rdb$relation_constraints where rdb$constraint_type = 'FOREIGN KEY'";
  const std::string trigger =
      "select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = 'T_BI'";
  EXPECT_EQ(scalar("select count(*) from K"), "1");
  EXPECT_EQ(scalar(key), "0");
  EXPECT_EQ(scalar(trigger), "1");
  std::string out;
  EXPECT_EQ(test::runCommand("isql-fb -user " + server.user + " -password " + server.password +
                                 " -i '" + script + "' '" + newPath + "'",
                             &out, true),
            0)
      << out;
  EXPECT_EQ(scalar(key), "1");
  EXPECT_EQ(scalar(trigger), "0");
}
