// Times `klonar-cli export-updates` and `klonar-cli import-updates` of one table against
// gbak's backup plus restore of the same database, and reports the peak memory of both
// commands, which must not grow with the row count (the update file is streamed both
// ways). Sizes come from $BENCH_UPDATES_ROWS (default "20000 200000").
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/Statement.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

const char* const kTable =
    "create table BIG (ID integer not null primary key, NAME varchar(60), "
    "AMOUNT numeric(15,2), QTY integer, MADE date, NOTE varchar(200))";
const char* const kPassword = "masterkey";

struct Child {
  double seconds = 0;
  long maxRssKb = 0;
  int code = -1;
};

// Runs a program and waits for it, with its output in a file.
Child runChild(const std::vector<std::string>& args, const std::string& outFile) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::fopen(outFile.c_str(), "w");
    if (f) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Child c;
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.maxRssKb = usage.ru_maxrss;
  c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

db::ConnectionParams params(const std::string& database) {
  db::ConnectionParams p;
  p.database = database;
  p.user = "SYSDBA";
  p.password = kPassword;
  p.charset = "WIN1251";
  return p;
}

void createBig(const std::string& database, long rows) {
  db::ConnectionParams p = params(database);
  db::Connection::createDatabase(p, "WIN1251", 8192);
  db::Connection c(p);
  c.open();
  c.execute(kTable);
  c.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
            ") do begin insert into BIG values (:i, 'Товар номер ' || :i || ' (Москва)', "
            ":i * 1.25, mod(:i, 1000), cast('01.01.2000' as date) + mod(:i, 3650), "
            "'Примечание к записи ' || :i || ': длинный русский текст для столбца NOTE'); "
            "i = i + 1; end end");
}

void createMetadata(const std::string& path, const std::string& database,
                    const std::string& updates) {
  db::ConnectionParams p = params(path);
  shell::MetadataSchema::create(p, platform::LocalFileSystem::instance());
  db::Connection c(p);
  c.open();
  c.execute(
      "insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME, "
      "NEWUPDATEDIRECTORY) values (1, 'Замер', '" +
      database + "', '" + database + "', '" + updates + "')");
  c.execute(
      "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
      "ISISPOLZ, ISUPDATEDATA) values (1, 1, 1, 'BIG', 'ID', 'Y', 'Y')");
}

long long countRows(const std::string& database) {
  db::Connection c(params(database));
  c.open();
  db::Statement st(c);
  st.prepare("select count(*) from BIG");
  st.execute();
  st.fetch();
  return st.value(0).toInt();
}

std::string lastLines(const std::string& file, int n) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  std::string out;
  for (size_t i = lines.size() > static_cast<size_t>(n) ? lines.size() - n : 0; i < lines.size();
       ++i)
    out += "    " + lines[i] + "\n";
  return out;
}

void measure(long rows, const fs::path& work, const std::string& cli) {
  fs::path dir = work / ("rows" + std::to_string(rows));
  fs::create_directories(dir);
  std::string database = (dir / "big.fdb").string();
  std::string meta = (dir / "meta.fdb").string();
  createBig(database, rows);
  createMetadata(meta, database, (dir / "upd").string());

  std::vector<std::string> common = {"--metadata",
                                     meta,
                                     "--user",
                                     "SYSDBA",
                                     "--project",
                                     "1",
                                     "--options-file",
                                     (dir / "options.ini").string(),
                                     "--recipient-password",
                                     kPassword};
  auto command = [&](const std::string& name) {
    std::vector<std::string> args = {cli, name};
    args.insert(args.end(), common.begin(), common.end());
    return args;
  };
  std::string exportLog = (dir / "export.log").string();
  std::string importLog = (dir / "import.log").string();
  Child ex = runChild(command("export-updates"), exportLog);
  std::error_code ec;
  auto fileSize = fs::file_size(dir / "upd" / "Tables" / "BIG.xml", ec);
  Child im = runChild(command("import-updates"), importLog);
  long long loaded = countRows(database);

  std::string backup = (dir / "big.fbk").string();
  std::string gbakLog = (dir / "gbak.log").string();
  Child b = runChild({"gbak", "-b", "-user", "SYSDBA", "-password", kPassword, database, backup},
                     gbakLog);
  Child r = runChild({"gbak", "-c", "-user", "SYSDBA", "-password", kPassword, backup,
                      (dir / "restored.fdb").string()},
                     gbakLog + ".restore");
  double gbak = b.seconds + r.seconds;
  double ours = ex.seconds + im.seconds;
  std::printf("%8ld rows: export %6.2f s (exit %d, file %.1f MB, peak %5.1f MB)\n", rows,
              ex.seconds, ex.code, static_cast<double>(fileSize) / 1e6, ex.maxRssKb / 1024.0);
  std::printf("%8s       import %6.2f s (exit %d, %lld rows after it, peak %5.1f MB)\n", "",
              im.seconds, im.code, loaded, im.maxRssKb / 1024.0);
  std::printf(
      "%8s       gbak -b %5.2f s + gbak -c %5.2f s = %5.2f s (exit %d/%d); "
      "(export + import) / gbak = %.2f\n",
      "", b.seconds, r.seconds, gbak, b.code, r.code, gbak > 0 ? ours / gbak : 0);
  std::fflush(stdout);
  if (ex.code != 0) std::cout << "  export log tail:\n" << lastLines(exportLog, 6);
  if (im.code != 0 || loaded != rows)
    std::cout << "  import log tail:\n" << lastLines(importLog, 6);
}

}  // namespace

int main() {
  std::string cli = (platform::programFolder() / "klonar-cli").string();
  platform::TempFolder work("klonar-bench-updates");
  std::vector<long> sizes;
  {
    const char* env = std::getenv("BENCH_UPDATES_ROWS");
    std::istringstream in(env && *env ? env : "20000 200000");
    for (long n; in >> n;)
      sizes.push_back(n);
  }
  std::cout << "Update file of one table (ID, Cyrillic VARCHAR, NUMERIC(15,2), INTEGER, DATE, "
               "VARCHAR(200)): `klonar-cli export-updates` + `import-updates` (delete and "
               "load) against `gbak -b` + `gbak -c`, embedded\n";
  for (long n : sizes)
    measure(n, work.path(), cli);
  return 0;
}
