#include <gtest/gtest.h>

#include "db/Connection.h"
#include "platform/LocalFileSystem.h"
#include "shell/NewMetadataSet.h"
#include "support/TempDatabase.h"
#include "support/TestServer.h"

using namespace klonar;

// The list dialog's "Создать базу..." with a server:path: both databases are made on the
// server as the typed user, the settings store beside the metadata database.
TEST(NewMetadataSetOnAServer, MakesBothDatabasesThere) {
  test::TestServer s;
  ASSERT_TRUE(test::TestServer::load(s));
  platform::LocalFileSystem fs{platform::MachineProfile()};
  shell::NewMetadataSet set;
  set.metadata = s.database("new_meta.fdb");
  set.settings = shell::NewMetadataSet::settingsBeside(set.metadata);
  EXPECT_EQ(set.settings, s.database("new_meta_ini.fdb"));
  set.create(s.user, s.password, fs);
  for (const auto& [database, sql] :
       {std::pair{set.metadata, "select count(*) from PROJECT where 1 = 0"},
        std::pair{set.settings, "select count(*) from PROJECTS where 1 = 0"}}) {
    db::ConnectionParams p{
        .database = database, .user = s.user, .password = s.password, .charset = "WIN1251"};
    db::Connection c(p);
    EXPECT_EQ(test::queryRows(c, sql), std::vector<std::string>{"0"}) << database;
    c.close();
    db::Connection::dropDatabase(p);
  }
}
