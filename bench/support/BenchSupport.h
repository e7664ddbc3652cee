#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

// What the benchmarks share: a timed child process, the tables they measure, gbak's round
// trip as the yardstick and the ratio lines that `make bench` gathers at its end.
namespace klonar::bench {

// The measured table: an integer key, Cyrillic text, an exact number, an integer, a date
// and a longer text.
extern const char* const kBigTableDdl;

struct Child {
  double seconds = 0;
  long maxRssKb = 0;  // peak resident memory of the child
  int code = -1;      // exit code, -1 when it did not exit normally
};

// Runs a program and waits for it, its stdout and stderr in outFile.
Child runChild(const std::vector<std::string>& args, const std::string& outFile);
// Creates the database with table BIG holding rows generated rows.
void createBig(const db::ConnectionParams& params, long rows);
// The statement that creates a table of BIG's shape under another name.
std::string bigTableDdl(const std::string& table);
// Fills a table of BIG's shape with rows generated rows.
void fillBig(const db::ConnectionParams& params, const std::string& table, long rows);
// Rows of table BIG (or of the table named).
long long countRows(const db::ConnectionParams& params, const std::string& table = "BIG");
// The last n lines of a text file, each indented by four blanks.
std::string lastLines(const std::string& file, int n);

// How many times each case runs ($BENCH_RUNS, default 3); the figures are their medians.
int runs();
// The row counts of the cases are multiplied by $BENCH_SCALE (default 1), for a quick look.
long scaled(long rows);
double median(std::vector<double> values);

// gbak -b of the database into backup, then gbak -c of the backup into restored (which
// must not exist), their output in logBase + ".b" and ".c". With a service ("host/port:
// service_mgr") both run through the server's services manager (gbak -se), the database
// names then being the paths after the host.
struct RoundTrip {
  Child backup, restore;
  double seconds() const { return backup.seconds + restore.seconds; }
  bool ok() const { return backup.code == 0 && restore.code == 0; }
};
RoundTrip gbakRoundTrip(const db::ConnectionParams& database, const std::string& backup,
                        const std::string& restored, const std::string& logBase,
                        const std::string& service = "");

// One line "RATIO <case>: <ratio> (<ours> s against gbak <gbak> s, peak <MB> MB)"; the
// bench script repeats these lines at the end of `make bench`.
void printRatio(const std::string& name, double ours, double gbak, double peakMb);

}  // namespace klonar::bench
