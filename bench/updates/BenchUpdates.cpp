// Times `klonar-cli import-updates` of one table (delete and load) against gbak's backup
// plus restore of the same database, and reports the peak memory of the export and the
// import, which must not grow with the row count (the update file is streamed both ways).
// Sizes come from $BENCH_UPDATES_ROWS (default 1000000, scaled by $BENCH_SCALE); each
// import runs $BENCH_RUNS times (default 3) from the same database, the figures are the
// medians. The first read of the table after each import is timed apart: the engine removes
// the deleted rows' old versions (and their index entries) when a reader first meets them,
// so what the import leaves behind is paid there, not in the import's own time.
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

#include "BenchSupport.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

const char* const kPassword = "masterkey";

db::ConnectionParams params(const std::string& database) {
  db::ConnectionParams p;
  p.database = database;
  p.user = "SYSDBA";
  p.password = kPassword;
  p.charset = "WIN1251";
  return p;
}

void createBig(const std::string& database, long rows) {
  bench::createBig(params(database), rows);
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
  return bench::countRows(params(database));
}

using bench::Child;
using bench::lastLines;
using bench::runChild;

void measure(long rows, const fs::path& work, const std::string& cli) {
  fs::path dir = work / ("rows" + std::to_string(rows));
  fs::create_directories(dir);
  std::string database = (dir / "big.fdb").string();
  std::string pristine = (dir / "pristine.fdb").string();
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
  std::printf("%8ld rows: export %6.2f s (exit %d, file %.1f MB, peak %5.1f MB)\n", rows,
              ex.seconds, ex.code, static_cast<double>(fileSize) / 1e6, ex.maxRssKb / 1024.0);
  if (ex.code != 0) std::cout << "  export log tail:\n" << lastLines(exportLog, 6);
  // Every import starts from the same database: the table full, as the export left it.
  fs::copy_file(database, pristine, fs::copy_options::overwrite_existing);

  std::vector<double> ours, gbak, peak, firstRead;
  bool failed = false;
  for (int run = 0; run < bench::runs(); ++run) {
    fs::copy_file(pristine, database, fs::copy_options::overwrite_existing);
    Child im = runChild(command("import-updates"), importLog);
    auto readStart = std::chrono::steady_clock::now();
    long long loaded = countRows(database);
    double read =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count();
    std::string restored = (dir / "restored.fdb").string();
    fs::remove(restored, ec);
    bench::RoundTrip g = bench::gbakRoundTrip(params(pristine), (dir / "big.fbk").string(),
                                              restored, (dir / "gbak").string());
    std::printf(
        "  run %d: import %6.2f s (exit %d, %lld rows after it, peak %5.1f MB), first read "
        "after it %5.2f s; gbak -b %5.2f s + gbak -c %5.2f s (exit %d/%d)\n",
        run + 1, im.seconds, im.code, loaded, im.maxRssKb / 1024.0, read, g.backup.seconds,
        g.restore.seconds, g.backup.code, g.restore.code);
    std::fflush(stdout);
    if (im.code != 0 || loaded != rows) {
      failed = true;
      std::cout << "  import log tail:\n" << lastLines(importLog, 6);
    }
    ours.push_back(im.seconds);
    gbak.push_back(g.seconds());
    peak.push_back(im.maxRssKb / 1024.0);
    firstRead.push_back(read);
  }
  std::printf(
      "  first read after the import (the deleted rows' garbage collected): median %.2f s\n",
      bench::median(firstRead));
  bench::printRatio(
      "import-updates of " + std::to_string(rows) + " rows" + (failed ? " [FAILED]" : ""),
      bench::median(ours), bench::median(gbak), bench::median(peak));
}

}  // namespace

int main() {
  std::string cli = (platform::programFolder() / "klonar-cli").string();
  platform::TempFolder work("klonar-bench-updates");
  std::vector<long> sizes;
  {
    const char* env = std::getenv("BENCH_UPDATES_ROWS");
    std::istringstream in(env && *env ? env : "1000000");
    for (long n; in >> n;)
      sizes.push_back(bench::scaled(n));
  }
  std::cout << "Update file of one table (ID, Cyrillic VARCHAR, NUMERIC(15,2), INTEGER, DATE, "
               "VARCHAR(200)): `klonar-cli import-updates` (delete and load) against `gbak -b` + "
               "`gbak -c`, embedded, medians of "
            << bench::runs() << " runs\n";
  for (long n : sizes)
    measure(n, work.path(), cli);
  return 0;
}
