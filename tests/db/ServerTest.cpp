#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "support/TestServer.h"

using namespace klonar;
using namespace klonar::db;
using klonar::test::TestServer;

namespace {

ConnectionParams serverParams(const TestServer& s, const std::string& file) {
  ConnectionParams p;
  p.database = s.database(file);
  p.user = s.user;
  p.password = s.password;
  p.charset = "WIN1251";
  return p;
}

}  // namespace

TEST(Server, CreatesWritesAndReadsOverTheNetwork) {
  TestServer s;
  ASSERT_TRUE(TestServer::load(s));
  ConnectionParams p = serverParams(s, "net_rw.fdb");
  Connection::createDatabase(p, "WIN1251");
  {
    Connection c(p);
    c.open();
    c.execute("create table T (ID integer not null primary key, NAME varchar(20))");
    DataSet ds(c);
    ds.setCommandText("select * from T");
    ds.afterPost = [](DataSet& d) { applyAfterChange(d); };
    ds.open();
    ds.append();
    ds.field("ID").setInt(1);
    ds.field("NAME").setText("Сеть");
    ds.post();
    Statement st(c);
    st.prepare(
        "select NAME, mon$remote_protocol from T, mon$attachments "
        "where mon$attachment_id = current_connection");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).text(), "Сеть");
    EXPECT_EQ(st.value(1).text().substr(0, 3), "TCP");
  }
  Connection::dropDatabase(p);
}

TEST(Server, AWrongPasswordGivesTheServersMessage) {
  TestServer s;
  ASSERT_TRUE(TestServer::load(s));
  ConnectionParams p = serverParams(s, "net_pw.fdb");
  Connection::createDatabase(p, "WIN1251");
  ConnectionParams wrong = p;
  wrong.password = "not-the-password";
  Connection c(wrong);
  try {
    c.open();
    FAIL() << "connected with a wrong password";
  } catch (const DatabaseError& e) {
    EXPECT_NE(e.message().find("Your user name and password are not defined"), std::string::npos)
        << e.message();
  }
  EXPECT_FALSE(c.isOpen());
  Connection::dropDatabase(p);
}
