// Times the record copy of `klonar-cli generate` on one table against gbak's backup plus
// restore of the same database, and reports the copy's peak memory. Sizes come from
// $BENCH_GENERATION_ROWS (default "100000 1000000"); the loopback server part is skipped
// when $BENCH_GENERATION_REMOTE is "0".
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/IniFile.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

struct Login {
  std::string user = "SYSDBA";
  std::string password = "masterkey";
};

db::ConnectionParams params(const std::string& database, const Login& login) {
  db::ConnectionParams p;
  p.database = database;
  p.user = login.user;
  p.password = login.password;
  p.charset = "WIN1251";
  return p;
}

void createBig(const std::string& database, const Login& login, long rows) {
  bench::createBig(params(database, login), rows);
}

void createMetadata(const std::string& path, const std::string& oldDb, const std::string& newDb) {
  db::ConnectionParams p = params(path, Login());
  shell::MetadataSchema::create(p, platform::LocalFileSystem::instance());
  db::Connection c(p);
  c.open();
  c.execute(
      "insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) values (1, "
      "'Замер', '" +
      oldDb + "', '" + newDb + "')");
  c.execute(
      "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
      "ISISPOLZ) values (1, 1, 1, 'BIG', 'ID', 'Y')");
}

long long countRows(const std::string& database, const Login& login) {
  return bench::countRows(params(database, login));
}

using bench::Child;
using bench::lastLines;
using bench::runChild;

struct Place {
  std::string name;
  Login login;
  std::string prefix;  // "" for embedded, "127.0.0.1/PORT:" for the server
  fs::path dataFolder;
};

void measure(const Place& place, long rows, const fs::path& work, const std::string& cli) {
  fs::path dir = place.dataFolder / ("rows" + std::to_string(rows));
  fs::create_directories(dir);
  std::string oldDb = place.prefix + (dir / "old.fdb").string();
  std::string newDb = place.prefix + (dir / "new.fdb").string();
  std::string restored = place.prefix + (dir / "restored.fdb").string();
  fs::path meta = work / (place.name + std::to_string(rows) + "-meta.fdb");
  createBig(oldDb, place.login, rows);
  createBig(newDb, place.login, 0);
  createMetadata(meta.string(), oldDb, newDb);

  std::string log = (work / (place.name + std::to_string(rows) + "-generate.log")).string();
  Child copy =
      runChild({cli, "generate", "--metadata", meta.string(), "--user", "SYSDBA", "--project", "1",
                "--options-file", (work / "options.ini").string(), "--source-password",
                place.login.password, "--recipient-password", place.login.password},
               log);
  long long copied = countRows(newDb, place.login);

  std::string backup = (work / (place.name + std::to_string(rows) + ".fbk")).string();
  std::string gbakLog = (work / (place.name + std::to_string(rows) + "-gbak.log")).string();
  Child b = runChild(
      {"gbak", "-b", "-user", place.login.user, "-password", place.login.password, oldDb, backup},
      gbakLog);
  Child r = runChild({"gbak", "-c", "-user", place.login.user, "-password", place.login.password,
                      backup, restored},
                     gbakLog + ".restore");
  double gbak = b.seconds + r.seconds;
  std::printf("%-9s %8ld rows: copy %7.2f s (exit %d, %lld rows copied, peak %6.1f MB)\n",
              place.name.c_str(), rows, copy.seconds, copy.code, copied, copy.maxRssKb / 1024.0);
  std::printf(
      "%-9s %8s       gbak -b %6.2f s + gbak -c %6.2f s = %6.2f s (exit %d/%d); "
      "copy/gbak = %.2f\n",
      "", "", b.seconds, r.seconds, gbak, b.code, r.code, gbak > 0 ? copy.seconds / gbak : 0);
  std::fflush(stdout);
  if (copy.code != 0 || copied != rows) std::cout << "  generate log tail:\n" << lastLines(log, 6);
}

// Starts the private loopback server of the test harness; false when it does not start.
bool startServer(const fs::path& dir, Place& place) {
  std::string script = std::string(KLONAR_SOURCE_DIR) + "/tests/harness/fbserver.sh";
  Child c = runChild({script, "start", dir.string()}, (dir.string() + ".start.log"));
  if (c.code != 0) return false;
  IniFile info;
  std::ifstream in(dir / "server.info");
  std::stringstream text;
  text << "[s]\n" << in.rdbuf();
  info.parse(text.str());
  place.prefix = "127.0.0.1/" + info.readString("s", "port") + ":";
  place.login.password = info.readString("s", "password");
  place.dataFolder = info.readString("s", "data");
  return true;
}

}  // namespace

int main() {
  std::string cli = (platform::programFolder() / "klonar-cli").string();
  platform::TempFolder work("klonar-bench");
  std::vector<long> sizes;
  {
    const char* env = std::getenv("BENCH_GENERATION_ROWS");
    std::istringstream in(env && *env ? env : "100000 1000000");
    for (long n; in >> n;)
      sizes.push_back(n);
  }
  std::cout << "Copy of one table (ID, Cyrillic VARCHAR, NUMERIC(15,2), INTEGER, DATE, "
               "VARCHAR(200)) by `klonar-cli generate` against `gbak -b` + `gbak -c`\n";
  Place embedded{"embedded", Login(), "", work.path() / "embedded"};
  for (long n : sizes)
    measure(embedded, n, work.path(), cli);

  const char* remote = std::getenv("BENCH_GENERATION_REMOTE");
  if (remote && std::string(remote) == "0") return 0;
  Place server{"loopback", Login(), "", {}};
  fs::path serverDir = work.path() / "fbserver";
  if (!startServer(serverDir, server)) {
    std::cout << "loopback server did not start; remote figures skipped\n";
    return 0;
  }
  for (long n : sizes)
    measure(server, n, work.path(), cli);
  runChild(
      {std::string(KLONAR_SOURCE_DIR) + "/tests/harness/fbserver.sh", "stop", serverDir.string()},
      serverDir.string() + ".stop.log");
  return 0;
}
