#include "BenchSupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "db/Connection.h"
#include "db/Statement.h"

namespace klonar::bench {

const char* const kBigTableDdl =
    "create table BIG (ID integer not null primary key, NAME varchar(60), "
    "AMOUNT numeric(15,2), QTY integer, MADE date, NOTE varchar(200))";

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

void createBig(const db::ConnectionParams& params, long rows) {
  db::Connection::createDatabase(params, "WIN1251", 8192);
  db::Connection c(params);
  c.open();
  c.execute(kBigTableDdl);
  if (rows == 0) return;
  c.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
            ") do begin insert into BIG values (:i, 'Товар номер ' || :i || ' (Москва)', "
            ":i * 1.25, mod(:i, 1000), cast('01.01.2000' as date) + mod(:i, 3650), "
            "'Примечание к записи ' || :i || ': длинный русский текст для столбца NOTE'); "
            "i = i + 1; end end");
}

long long countRows(const db::ConnectionParams& params) {
  db::Connection c(params);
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

}  // namespace klonar::bench
