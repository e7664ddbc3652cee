// Times `klonar-cli generate` against gbak's backup plus restore of the same old database
// in these cases: one table of 100,000, 1,000,000 and 4,000,000 rows, eight tables of
// 250,000 rows, 200 tables of 1,000 rows, one table of 120 columns and 100,000 rows,
// 100,000 rows with a 2 KB text blob and 10,000 rows with a 64 KB binary blob; and
// reports the copy's peak memory. $BENCH_CASES (keys separated by commas: one100k, one,
// one4m, eight, small, wide, blob, binary) runs only those. Each case runs
// $BENCH_RUNS times (default 3), the copy and gbak in turn, and its figures are the
// medians; $BENCH_SCALE scales the row counts. The one-table case is measured on the
// loopback server too unless $BENCH_GENERATION_REMOTE is "0", against gbak -se, forced
// writes off on both sides.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/Error.h"
#include "base/IniFile.h"
#include "db/Connection.h"
#include "db/ForcedWrites.h"
#include "db/Statement.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

struct Place {
  std::string name;
  std::string password = "masterkey";
  std::string prefix;  // "" for embedded, "127.0.0.1/PORT:" for the server
  fs::path dataFolder;
};

db::ConnectionParams params(const std::string& database, const std::string& password) {
  db::ConnectionParams p;
  p.database = database;
  p.user = "SYSDBA";
  p.password = password;
  p.charset = "WIN1251";
  return p;
}

// One measured case: its tables (created empty in both databases) and how the old one is
// filled.
struct Case {
  std::string key;  // names its files
  std::string name;
  std::vector<std::string> tables;
  std::function<std::string(const std::string&)> ddl;
  std::function<void(const db::ConnectionParams&, const std::string&)> fill;
};

Case bigTables(const std::string& key, const std::string& name, int count, long rows) {
  Case c{key, name, {}, bench::bigTableDdl, {}};
  for (int i = 1; i <= count; ++i)
    c.tables.push_back(count == 1 ? "BIG" : "BIG" + std::to_string(i));
  c.fill = [rows](const db::ConnectionParams& p, const std::string& t) {
    bench::fillBig(p, t, rows);
  };
  return c;
}

// A title and 2 KB of varied Cyrillic text in a text blob per row.
Case blobTable(const std::string& key, const std::string& name, long rows) {
  Case c{key, name, {"DOCS"}, {}, {}};
  c.ddl = [](const std::string& t) {
    return "create table " + t +
           " (ID integer not null primary key, TITLE varchar(60), BODY blob sub_type 1)";
  };
  c.fill = [rows](const db::ConnectionParams& p, const std::string& t) {
    db::Connection con(p);
    con.open();
    con.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
                ") do begin insert into " + t +
                " values (:i, 'Документ ' || :i, lpad('', 2048, 'Текст документа ' || :i || "
                "', страница ' || mod(:i, 97) || '. ')); i = i + 1; end end");
  };
  return c;
}

// ID and 119 columns of four kinds in turn (integer, numeric, varchar(20), date).
Case wideTable(const std::string& key, const std::string& name, long rows) {
  Case c{key, name, {"WIDE"}, {}, {}};
  static const char* const kTypes[] = {"integer", "numeric(15,2)", "varchar(20)", "date"};
  static const char* const kValues[] = {":i + %d", ":i * 0.5 + %d", "'Поле %d ' || :i",
                                        "cast('01.01.2000' as date) + mod(:i + %d, 3650)"};
  c.ddl = [](const std::string& t) {
    std::string ddl = "create table " + t + " (ID integer not null primary key";
    for (int i = 1; i < 120; ++i)
      ddl += ", C" + std::to_string(i) + " " + kTypes[i % 4];
    return ddl + ")";
  };
  c.fill = [rows](const db::ConnectionParams& p, const std::string& t) {
    std::string values = ":i";
    for (int i = 1; i < 120; ++i) {
      char v[80];
      std::snprintf(v, sizeof v, kValues[i % 4], i);
      values += std::string(", ") + v;
    }
    db::Connection con(p);
    con.open();
    con.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
                ") do begin insert into " + t + " values (" + values + "); i = i + 1; end end");
  };
  return c;
}

// 64 KB of bytes in a binary blob per row, different from row to row.
Case binaryTable(const std::string& key, const std::string& name, long rows) {
  Case c{key, name, {"FILES"}, {}, {}};
  c.ddl = [](const std::string& t) {
    return "create table " + t + " (ID integer not null primary key, DATA blob sub_type 0)";
  };
  c.fill = [rows](const db::ConnectionParams& p, const std::string& t) {
    db::Connection con(p);
    con.open();
    con.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
                ") do begin insert into " + t +
                " values (:i, cast(lpad('', 32765, uuid_to_char(gen_uuid())) as blob sub_type 0) "
                "|| lpad('', 32765, uuid_to_char(gen_uuid()))); i = i + 1; end end");
  };
  return c;
}

// The case is among those $BENCH_CASES names (every case when it is not set).
bool chosen(const std::string& key) {
  const char* env = std::getenv("BENCH_CASES");
  if (!env || !*env) return true;
  std::string list = std::string(",") + env + ",";
  return list.find("," + key + ",") != std::string::npos;
}

void dropIfThere(const Place& place, const std::string& database) {
  if (place.prefix.empty()) {
    std::error_code ec;
    fs::remove(database, ec);
    return;
  }
  try {
    db::Connection::dropDatabase(params(database, place.password));
  } catch (const Error&) {
  }
}

void createEmpty(const Place& place, const std::string& database, const Case& c) {
  dropIfThere(place, database);
  db::ConnectionParams p = params(database, place.password);
  db::Connection::createDatabase(p, "WIN1251", 8192);
  db::Connection con(p);
  con.open();
  for (const std::string& t : c.tables)
    con.execute(c.ddl(t));
}

void createMetadata(const std::string& path, const std::string& oldDb, const std::string& newDb,
                    const Case& c) {
  db::ConnectionParams p = params(path, "masterkey");
  shell::MetadataSchema::create(p, platform::LocalFileSystem::instance());
  db::Connection con(p);
  con.open();
  con.execute(
      "insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) values (1, "
      "'Замер', '" +
      oldDb + "', '" + newDb + "')");
  int id = 1;
  for (const std::string& t : c.tables) {
    con.execute(
        "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
        "ISISPOLZ) values (" +
        std::to_string(id) + ", " + std::to_string(id) + ", 1, '" + t + "', 'ID', 'Y')");
    ++id;
  }
}

void measure(const Place& place, const Case& c, long rowsPerTable, const fs::path& work,
             const std::string& cli) {
  if (!chosen(c.key)) return;
  fs::path dir = place.dataFolder / c.key;
  fs::create_directories(dir);
  std::string oldDb = place.prefix + (dir / (c.key + "-old.fdb")).string();
  std::string newDb = place.prefix + (dir / (c.key + "-new.fdb")).string();
  std::string restored = place.prefix + (dir / (c.key + "-restored.fdb")).string();
  createEmpty(place, oldDb, c);
  for (const std::string& t : c.tables)
    c.fill(params(oldDb, place.password), t);
  // Through a server both sides write without forced writes: the copy switches them off in
  // the new database, and gbak's restore takes the old database's setting.
  std::string service;
  if (!place.prefix.empty()) {
    db::ForcedWrites::set(params(oldDb, place.password), false);
    service = place.prefix.substr(0, place.prefix.find(':')) + ":service_mgr";
  }
  fs::path meta = work / (place.name + "-" + c.key + "-meta.fdb");
  createMetadata(meta.string(), oldDb, newDb, c);

  std::vector<double> ours, gbak, peak;
  std::string log = (work / (place.name + "-" + c.key + "-generate.log")).string();
  bool failed = false;
  for (int run = 0; run < bench::runs(); ++run) {
    createEmpty(place, newDb, c);
    bench::Child copy = bench::runChild(
        {cli, "generate", "--metadata", meta.string(), "--user", "SYSDBA", "--project", "1",
         "--options-file", (work / "options.ini").string(), "--source-password", place.password,
         "--recipient-password", place.password},
        log);
    long long copied = 0;
    for (const std::string& t : c.tables)
      copied += bench::countRows(params(newDb, place.password), t);
    dropIfThere(place, restored);
    bench::RoundTrip g = bench::gbakRoundTrip(
        params(oldDb, place.password), ((service.empty() ? work : dir) / (c.key + ".fbk")).string(),
        restored, (work / (c.key + "-gbak")).string(), service);
    long long expected = rowsPerTable * static_cast<long long>(c.tables.size());
    std::printf(
        "  run %d: generate %7.2f s (exit %d, %lld of %lld rows, peak %6.1f MB); gbak -b "
        "%6.2f s + gbak -c %6.2f s (exit %d/%d)\n",
        run + 1, copy.seconds, copy.code, copied, expected, copy.maxRssKb / 1024.0,
        g.backup.seconds, g.restore.seconds, g.backup.code, g.restore.code);
    std::fflush(stdout);
    if (copy.code != 0 || copied != expected) {
      failed = true;
      std::cout << "  generate log tail:\n" << bench::lastLines(log, 6);
    }
    ours.push_back(copy.seconds);
    gbak.push_back(g.seconds());
    peak.push_back(copy.maxRssKb / 1024.0);
  }
  dropIfThere(place, restored);
  dropIfThere(place, newDb);
  dropIfThere(place, oldDb);
  std::string title = c.name + (place.prefix.empty() ? "" : " (" + place.name + ", gbak -se)");
  if (failed) title += " [FAILED]";
  bench::printRatio(title, bench::median(ours), bench::median(gbak), bench::median(peak));
}

// Starts the private loopback server of the test harness; false when it does not start.
bool startServer(const fs::path& dir, Place& place) {
  std::string script = std::string(KLONAR_SOURCE_DIR) + "/tests/harness/fbserver.sh";
  bench::Child c = bench::runChild({script, "start", dir.string()}, (dir.string() + ".start.log"));
  if (c.code != 0) return false;
  IniFile info;
  std::ifstream in(dir / "server.info");
  std::stringstream text;
  text << "[s]\n" << in.rdbuf();
  info.parse(text.str());
  place.prefix = "127.0.0.1/" + info.readString("s", "port") + ":";
  place.password = info.readString("s", "password");
  place.dataFolder = info.readString("s", "data");
  return true;
}

}  // namespace

int main() {
  std::string cli = (platform::programFolder() / "klonar-cli").string();
  platform::TempFolder work("klonar-bench");
  long one = bench::scaled(1000000), eight = bench::scaled(250000), blobs = bench::scaled(100000);
  long few = bench::scaled(100000), many = bench::scaled(4000000), small = bench::scaled(1000);
  long wide = bench::scaled(100000), files = bench::scaled(10000);
  Case single = bigTables("one", "one table of " + std::to_string(one) + " rows", 1, one);
  Case fewRows = bigTables("one100k", "one table of " + std::to_string(few) + " rows", 1, few);
  Case manyRows = bigTables("one4m", "one table of " + std::to_string(many) + " rows", 1, many);
  Case several = bigTables("eight", "eight tables of " + std::to_string(eight) + " rows", 8, eight);
  Case smallTables =
      bigTables("small", "200 tables of " + std::to_string(small) + " rows", 200, small);
  Case wideRows = wideTable("wide", "120 columns x " + std::to_string(wide) + " rows", wide);
  Case withBlobs = blobTable("blob", std::to_string(blobs) + " rows with a 2 KB text blob", blobs);
  Case withFiles =
      binaryTable("binary", std::to_string(files) + " rows with a 64 KB binary blob", files);
  std::cout << "`klonar-cli generate` against `gbak -b` + `gbak -c` of the old database, "
               "medians of "
            << bench::runs() << " runs\n";
  Place embedded{"embedded", "masterkey", "", work.path() / "embedded"};
  measure(embedded, fewRows, few, work.path(), cli);
  measure(embedded, single, one, work.path(), cli);
  measure(embedded, manyRows, many, work.path(), cli);
  measure(embedded, several, eight, work.path(), cli);
  measure(embedded, smallTables, small, work.path(), cli);
  measure(embedded, wideRows, wide, work.path(), cli);
  measure(embedded, withBlobs, blobs, work.path(), cli);
  measure(embedded, withFiles, files, work.path(), cli);

  const char* remote = std::getenv("BENCH_GENERATION_REMOTE");
  if (remote && std::string(remote) == "0") return 0;
  Place server{"loopback", "", "", {}};
  fs::path serverDir = work.path() / "fbserver";
  if (!startServer(serverDir, server)) {
    std::cout << "loopback server did not start; remote figures skipped\n";
    return 0;
  }
  measure(server, single, one, work.path(), cli);
  bench::runChild(
      {std::string(KLONAR_SOURCE_DIR) + "/tests/harness/fbserver.sh", "stop", serverDir.string()},
      serverDir.string() + ".stop.log");
  return 0;
}
