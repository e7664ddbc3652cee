#include <gtest/gtest.h>

#include "GenFixture.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/TestServer.h"

using namespace klonar;
using klonar::test::GenFixture;
using klonar::test::TestServer;

namespace {

class ServerRun : public GenFixture {};

}  // namespace

// Over the network: a wrong password is "Connect False" and the run goes on to its end;
// with the right one the rows arrive.
TEST_F(ServerRun, AWrongPasswordIsLoggedAndTheRightOneCopies) {
  TestServer server;
  ASSERT_TRUE(TestServer::load(server));
  db::ConnectionParams p;
  p.user = server.user;
  p.password = server.password;
  p.charset = "WIN1251";
  std::string oldPath = server.database("gen_old.fdb"), newPath = server.database("gen_new.fdb");
  for (const std::string& path : {oldPath, newPath}) {
    p.database = path;
    try {
      db::Connection::dropDatabase(p);
    } catch (const Error&) {
    }
    db::Connection::createDatabase(p, "WIN1251");
    db::Connection c(p);
    c.open();
    c.execute("create table T (ID integer not null primary key, NAME varchar(20))");
    if (path == oldPath) c.execute("insert into T values (1, 'Сеть')");
  }
  meta.execute({"insert into PROJECT (PROJECTID, OLDALIASNAME, ALIASNAME) values (1, '" + oldPath +
                "', '" + newPath + "')"});
  addTable(1, 1, "T", "ID");
  open();
  gen->passwords().source.password = server.password + "-wrong";
  gen->passwords().recipient.password = server.password;
  gen->sbCopyClick();
  EXPECT_EQ(errorLines(),
            (std::vector<std::string>{"Connect False", "Не открылась таблица T в источнике."}));
  EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");

  gen->passwords().source.password = server.password;
  gen->sbCopyClick();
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
