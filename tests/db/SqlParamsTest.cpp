#include <gtest/gtest.h>

#include "db/SqlParams.h"

using namespace klonar::db;

TEST(SqlParams, RewritesNamesOnlyOutsideLiteralsAndComments) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"select * from T where A=:A and B = :b_2",
       "select * from T where A=? and B = ?",
       {"A", "b_2"}},
      {"select ':X' || :Y from R", "select ':X' || ? from R", {"Y"}},
      {"select \"a:b\" from R where x = :P", "select \"a:b\" from R where x = ?", {"P"}},
      {"select 1 /* :C */ -- :D\n from R where :E = ?",
       "select 1 /* :C */ -- :D\n from R where ? = ?",
       {"E", ""}},
      {"select '10:30' from R", "select '10:30' from R", {}},
      {"update T set A = :A where A = :A", "update T set A = ? where A = ?", {"A", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    ScannedSql s = scanNamedParams(c.sql);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.names, c.names);
  }
}
