#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Cli.h"
#include "GenFixture.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class PlanCli : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute({"create table T (ID integer not null primary key, OLD integer, FLAG char(1))",
                   "insert into T values (1, 5, 'Y')", "insert into T values (2, null, null)"});
    newDb.execute(
        {"create table T (ID integer not null primary key, FLAG char(1) default 'N' not null)"});
    addProject(1);
    addTable(1, 1, "T", "ID", "Y", "GEN_T");
    addScript(1, "create table AFTER_T (A integer);", "N");
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result run(std::vector<std::string> args) {
    args.insert(args.begin(), "plan");
    args.insert(args.end(), {"--project", "1", "--metadata", meta.path(), "--user", "SYSDBA",
                             "--options-file", (meta.folder().path() / "options.ini").string()});
    std::ostringstream out, err;
    int code = cli::runCli(args, out, err, fs);
    return {code, out.str(), err.str()};
  }
  static bool has(const std::string& out, const std::string& line) {
    for (const std::string& l : text::splitLines(out))
      if (l == line) return true;
    return false;
  }
};

}  // namespace

// The report goes to stdout; the exit code says whether the run would meet anything, and
// the plan leaves the new database as it was. A NOT NULL column whose default stands in
// for the source's nulls is named, as something to know rather than a problem.
TEST_F(PlanCli, ReportsAndExitsByWhatItPredicts) {
  Result r = run({});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_TRUE(has(r.out, "    OLD: нет в получателе; непустых значений: 1 (предупреждения)"));
  EXPECT_TRUE(has(r.out,
                  "    FLAG: NOT NULL со значением по умолчанию; пустых значений: 1 (получат "
                  "значение по умолчанию)"))
      << r.out;
  EXPECT_TRUE(has(r.out, "Количество ошибок: 0"));
  EXPECT_TRUE(has(r.out, "Количество предупреждений: 1"));
  EXPECT_EQ(rows(newDb, "select count(*) from rdb$generators where rdb$generator_name = 'GEN_T'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rows(newDb, "select count(*) from T"), std::vector<std::string>{"0"});

  oldDb.execute({"update T set OLD = null"});
  r = run({"--set", "cbRunScript=off"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r.out, "  не выполняются: опция «Выполнять скрипты» выключена"));
}

// --json gives one well-formed document with the counters a pipeline reads.
TEST_F(PlanCli, JsonForAPipeline) {
  Result r = run({"--json"});
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.out.front(), '{');
  EXPECT_NE(r.out.find("  \"counters\": {\n    \"errors\": 0,\n    \"warnings\": 1\n  },"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"name\": \"OLD\",\n          \"kind\": \"missing\""), std::string::npos);
  EXPECT_NE(r.out.find("\"kind\": \"defaulted\",\n          \"warnings\": 0,\n          "
                       "\"changed\": 0,\n          \"refused_rows\": 0,\n          "
                       "\"defaulted_rows\": 1"),
            std::string::npos)
      << r.out;
  std::string file = (meta.folder().path() / "plan.json").string();
  std::ofstream(file) << r.out;
  EXPECT_EQ(std::system(("python3 -m json.tool " + file + " > /dev/null").c_str()), 0);
}

// Databases that cannot be read end with exit 1 and their reason; a plan takes no option
// that writes.
TEST_F(PlanCli, BadInput) {
  meta.execute({"update PROJECT set OLDALIASNAME = '/nonexistent/old.fdb'"});
  Result r = run({});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(text::startsWith(text::splitLines(r.out).at(3), "Не открылась старая база: "))
      << r.out;
  EXPECT_TRUE(has(r.out, "План не построен."));
  EXPECT_EQ(run({"--json"}).code, 1);

  r = run({"--save-options"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "klonar-cli: unknown option --save-options (nearest: --set)\n");
}
