#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

// What the benchmarks share: a timed child process and the table they measure.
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
// Rows of table BIG.
long long countRows(const db::ConnectionParams& params);
// The last n lines of a text file, each indented by four blanks.
std::string lastLines(const std::string& file, int n);

}  // namespace klonar::bench
