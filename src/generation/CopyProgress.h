#pragma once

#include <cstdint>
#include <string>

namespace klonar::db {
class Connection;
}
namespace klonar::framework {
class Log;
}

namespace klonar::generation {

// The copy phase of a run on the log's two bars: the records of the table being copied
// against the rows its source query reads (the part bar; busy while that count is not
// known), and the tables copied of those the catalogue copies (the whole bar). The log must
// outlive the object.
class CopyProgress {
 public:
  explicit CopyProgress(framework::Log& log) : log_(log) {}

  // The bars shown for that many tables, none copied yet.
  void begin(std::int64_t tables);
  // A copy of the table starts; rows is what it will read, -1 when not known.
  void table(const std::string& name, std::int64_t rows);
  // Record n (from 1) of that copy is being copied.
  void record(std::int64_t n);
  // A table, with all its filters, is copied.
  void tableDone();
  // The bars hidden: the copy phase is over.
  void end();

  // The rows the copy of a table with that filter reads: the count of its source query,
  // -1 when the source cannot count them (a missing table, a filter that is not a
  // condition). Opens the connection when it is closed; reports nothing.
  static std::int64_t sourceRows(db::Connection& source, const std::string& table,
                                 const std::string& filter);

 private:
  framework::Log& log_;
  std::int64_t rows_ = -1;
};

}  // namespace klonar::generation
