#include "BenchSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "db/Connection.h"
#include "db/Statement.h"

namespace klonar::bench {

const char* const kBigTableDdl =
    "create table BIG (ID integer not null primary key, NAME varchar(60), "
    "AMOUNT numeric(15,2), QTY integer, MADE date, NOTE varchar(200))";

std::string bigTableDdl(const std::string& table) {
  std::string ddl = kBigTableDdl;
  return "create table " + table + ddl.substr(std::string("create table BIG").size());
}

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

void fillBig(const db::ConnectionParams& params, const std::string& table, long rows) {
  if (rows == 0) return;
  db::Connection c(params);
  c.open();
  c.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
            ") do begin insert into " + table +
            " values (:i, 'Товар номер ' || :i || ' (Москва)', "
            ":i * 1.25, mod(:i, 1000), cast('01.01.2000' as date) + mod(:i, 3650), "
            "'Примечание к записи ' || :i || ': длинный русский текст для столбца NOTE'); "
            "i = i + 1; end end");
}

void createBig(const db::ConnectionParams& params, long rows) {
  db::Connection::createDatabase(params, "WIN1251", 8192);
  {
    db::Connection c(params);
    c.open();
    c.execute(kBigTableDdl);
  }
  fillBig(params, "BIG", rows);
}

long long countRows(const db::ConnectionParams& params, const std::string& table) {
  db::Connection c(params);
  c.open();
  db::Statement st(c);
  st.prepare("select count(*) from " + table);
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

int runs() {
  const char* env = std::getenv("BENCH_RUNS");
  int n = env && *env ? std::atoi(env) : 3;
  return n < 1 ? 1 : n;
}

long scaled(long rows) {
  const char* env = std::getenv("BENCH_SCALE");
  double scale = env && *env ? std::atof(env) : 1.0;
  long n = static_cast<long>(static_cast<double>(rows) * scale);
  return n < 1 ? 1 : n;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t m = values.size() / 2;
  return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

RoundTrip gbakRoundTrip(const db::ConnectionParams& database, const std::string& backup,
                        const std::string& restored, const std::string& logBase,
                        const std::string& service) {
  std::error_code ec;
  std::filesystem::remove(backup, ec);
  auto local = [&service](const std::string& name) {
    return service.empty() ? name : name.substr(name.find(':') + 1);
  };
  std::vector<std::string> through;
  if (!service.empty()) through = {"-se", service};
  auto args = [&](std::vector<std::string> a, const std::string& from, const std::string& to) {
    a.insert(a.end(), through.begin(), through.end());
    a.insert(a.end(), {"-user", database.user, "-password", database.password, from, to});
    return a;
  };
  RoundTrip t;
  t.backup = runChild(args({"gbak", "-b"}, local(database.database), backup), logBase + ".b");
  t.restore = runChild(args({"gbak", "-c"}, backup, local(restored)), logBase + ".c");
  return t;
}

void printRatio(const std::string& name, double ours, double gbak, double peakMb) {
  std::printf("RATIO %-40s %5.2f  (%7.2f s against gbak -b + gbak -c %7.2f s, peak %5.1f MB)\n",
              (name + ":").c_str(), gbak > 0 ? ours / gbak : 0, ours, gbak, peakMb);
  std::fflush(stdout);
}

}  // namespace klonar::bench
