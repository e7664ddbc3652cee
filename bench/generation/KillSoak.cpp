// A soak of kills, run by hand (never by `make bench` or CTest): generations and imports
// killed with SIGKILL at random moments, each followed by a plain re-run of the same
// command, which must end with the schema (isql -x) and the rows of a completed run and
// leave no journal.
//
//   build/bin/soak_kill [GENERATIONS [IMPORTS [ROWS]]]     (default 100 100 20000)
//
// Prints one line per failed round and a summary; exit 1 when any round failed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

fs::path work;
long rows = 20000;

db::ConnectionParams params(const fs::path& file) {
  db::ConnectionParams p;
  p.database = file.string();
  p.user = "SYSDBA";
  p.password = "masterkey";
  p.charset = "WIN1251";
  return p;
}

void recreate(const fs::path& file, const std::vector<std::string>& ddl) {
  try {
    db::Connection::dropDatabase(params(file));
  } catch (const Error&) {
  }
  db::Connection::createDatabase(params(file), "WIN1251");
  db::Connection c(params(file));
  c.open();
  for (const std::string& s : ddl)
    c.execute(s);
}

// The first column of the first row; -1 for no row, -2 when the query fails.
long long number(const fs::path& file, const std::string& sql) {
  try {
    db::Connection c(params(file));
    db::Statement st(c);
    st.prepare(sql);
    st.execute();
    long long v = st.fetch() ? st.value(0).toInt() : -1;
    st.close();
    return v;
  } catch (const Error&) {
    return -2;
  }
}

const std::vector<std::string> kRecipient = {
    "create table A (ID integer not null primary key, NAME varchar(60), NOTE varchar(200))",
    "create table B (ID integer not null primary key, A_ID integer references A (ID) on delete "
    "cascade, NAME varchar(60))",
    "create table C (ID integer not null primary key, B_ID integer references B (ID), "
    "NAME varchar(60))",
    "create index A_NAME on A (NAME)",
    "create index B_NAME on B (NAME)",
    "create trigger A_BI for A before insert as begin end",
    "create trigger C_BI for C before insert as begin end"};

std::vector<std::string> source() {
  return {"create table A (ID integer, NAME varchar(60), NOTE varchar(200))",
          "create table B (ID integer, A_ID integer, NAME varchar(60))",
          "create table C (ID integer, B_ID integer, NAME varchar(60))",
          "execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
              ") do begin insert into A values (:i, 'Имя ' || :i, 'Примечание ' || (:i * 7919)); "
              "insert into B values (:i, :i, 'Б ' || :i); insert into C values (:i, :i, 'В ' || "
              ":i); i = i + 1; end end"};
}

// Starts klonar-cli with the arguments, stdout and stderr to the log file.
pid_t start(const std::vector<std::string>& args, const fs::path& log) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::fopen(log.c_str(), "w");
    if (f) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string schema(const fs::path& file) {
  std::string out;
  FILE* p = popen(
      ("isql-fb -x -user SYSDBA -password masterkey '" + file.string() + "' 2>&1").c_str(), "r");
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p))
    if (std::string(buf).rfind("/* CREATE DATABASE ", 0) != 0) out += buf;
  if (p) pclose(p);
  return out;
}

bool journalLeft() {
  for (const auto& e : fs::directory_iterator(work))
    if (e.path().filename().string().rfind("klonar-journal-", 0) == 0) return true;
  return false;
}

std::vector<std::string> cli(const fs::path& bin, const std::string& command) {
  return {bin.string(),     command,
          "--metadata",     (work / "meta.fdb").string(),
          "--user",         "SYSDBA",
          "--project",      "1",
          "--options-file", (work / "options.ini").string(),
          "--set",          "cbLock_Index=on"};
}

// One round: the command killed after `after`, then run again to its end. "" when the new
// database ended as a completed run left it.
std::string round(const std::vector<std::string>& args, std::chrono::milliseconds after,
                  const std::string& reference) {
  pid_t pid = start(args, work / "killed.log");
  std::this_thread::sleep_for(after);
  kill(pid, SIGKILL);
  int killed = finish(pid);
  int code = finish(start(args, work / "rerun.log"));
  const fs::path db = work / "new.fdb";
  std::string why;
  if (code != 0 && code != 3) why += " re-run exit " + std::to_string(code) + ";";
  if (schema(db) != reference) why += " schema differs;";
  for (const char* t : {"A", "B", "C"})
    if (number(db, std::string("select count(*) from ") + t) != rows)
      why += std::string(" rows of ") + t + ";";
  if (number(db, "select gen_id(GEN_A, 0) from rdb$database") !=
      number(db, "select max(ID) from A"))
    why += " generator;";
  if (number(db, "select mon$forced_writes from mon$database") != 1) why += " forced writes off;";
  if (journalLeft()) why += " journal left;";
  if (!why.empty() && killed != -SIGKILL) why += " (the run had ended before the kill)";
  return why;
}

// How long a complete run of the command takes.
std::chrono::milliseconds timed(const std::vector<std::string>& args) {
  auto t0 = std::chrono::steady_clock::now();
  int code = finish(start(args, work / "timed.log"));
  if (code != 0 && code != 3)
    throw Error("the complete run failed, see " + (work / "timed.log").string());
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               t0);
}

}  // namespace

int main(int argc, char** argv) {
  int generations = argc > 1 ? std::atoi(argv[1]) : 100;
  int imports = argc > 2 ? std::atoi(argv[2]) : 100;
  rows = argc > 3 ? std::atol(argv[3]) : 20000;
  fs::path bin = fs::canonical("/proc/self/exe").parent_path() / "klonar-cli";
  char tmpl[] = "/tmp/klonar-soak-XXXXXX";
  work = mkdtemp(tmpl);
  try {
    recreate(work / "old.fdb", source());
    recreate(work / "new.fdb", kRecipient);
    recreate(work / "meta.fdb", shell::MetadataSchema::statements());
    db::Connection m(params(work / "meta.fdb"));
    m.open();
    m.execute(
        "insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME, "
        "NEWUPDATEDIRECTORY) values (1, 'Soak', '" +
        (work / "old.fdb").string() + "', '" + (work / "new.fdb").string() + "', '" +
        (work / "upd").string() + "')");
    int id = 1;
    for (const char* t : {"A", "B", "C"}) {
      std::string gen = id == 1 ? "GEN_A" : "";
      m.execute(
          "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
          "ISISPOLZ, ISUPDATEDATA, GENNAME, PROCGENNAME, GENTRIGGERKEY, GENLOGTRIGGERS) "
          "values (" +
          std::to_string(id) + ", " + std::to_string(id) + ", 1, '" + t + "', 'ID', 'Y', 'Y', '" +
          gen + "', 'Proc" + gen + "', 'N', 'N')");
      ++id;
    }
    m.close();

    std::mt19937 random(20270102);
    auto generate = cli(bin, "generate");
    auto runTime = timed(generate);
    std::string reference = schema(work / "new.fdb");
    int failed = 0;
    for (int i = 1; i <= generations; ++i) {
      recreate(work / "new.fdb", kRecipient);
      std::chrono::milliseconds at(std::uniform_int_distribution<long>(0, runTime.count())(random));
      std::string why = round(generate, at, reference);
      if (!why.empty()) {
        ++failed;
        std::cout << "generation " << i << " killed at " << at.count() << " ms:" << why << "\n";
      }
    }
    std::cout << "generations: " << generations - failed << " of " << generations
              << " ended as a completed run (a complete run takes " << runTime.count() << " ms)\n";

    int importFailed = 0;
    if (imports > 0) {
      recreate(work / "new.fdb", kRecipient);
      timed(generate);
      timed(cli(bin, "export-updates"));
      auto import = cli(bin, "import-updates");
      auto importTime = timed(import);
      for (int i = 1; i <= imports; ++i) {
        std::chrono::milliseconds at(
            std::uniform_int_distribution<long>(0, importTime.count())(random));
        std::string why = round(import, at, reference);
        if (!why.empty()) {
          ++importFailed;
          std::cout << "import " << i << " killed at " << at.count() << " ms:" << why << "\n";
        }
      }
      std::cout << "imports: " << imports - importFailed << " of " << imports
                << " ended as a completed import (a complete import takes " << importTime.count()
                << " ms)\n";
    }
    if (failed + importFailed == 0)
      fs::remove_all(work);
    else
      std::cout << "work folder kept: " << work << "\n";
    return failed + importFailed == 0 ? 0 : 1;
  } catch (const Error& e) {
    std::cerr << e.text() << "\n";
    return 1;
  }
}
