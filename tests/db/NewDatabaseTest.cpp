#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/DatabaseError.h"
#include "db/NewDatabase.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"
#include "support/TempDatabase.h"

using namespace klonar;

// A new database is built under its partial name and appears under its own only when
// whole: a build that fails half-way (as one ended by a kill or a full disk) leaves
// nothing that looks finished, and what such a build left is no obstacle to the next.
TEST(NewDatabase, AppearsUnderItsNameOnlyWhenWhole) {
  platform::TempFolder dir;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  std::string path = (dir / "meta.fdb").string();
  std::string part = platform::partialFileName(path);
  db::ConnectionParams p{.database = path, .user = "SYSDBA"};
  EXPECT_THROW(
      db::createDatabaseWith(p, fs, {"create table A (N integer)", "create table A (N integer)"}),
      db::DatabaseError);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(part));

  std::ofstream(part) << "left by a build that was killed";
  db::createDatabaseWith(p, fs, {"create table A (N integer)", "insert into A values (7)"});
  EXPECT_FALSE(std::filesystem::exists(part));
  db::Connection c(p);
  EXPECT_EQ(test::queryRows(c, "select N from A"), std::vector<std::string>{"7"});
}
