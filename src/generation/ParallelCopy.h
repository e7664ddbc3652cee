#pragma once

#include <memory>
#include <string>
#include <vector>

namespace klonar::generation {

class CopyProgress;
class RunServices;

// The copy phase of a run with several tables copied at once, each copy through
// attachments of its own (a source and a recipient connection per worker, opened with the
// parameters of cnSource and cnRecipient), in a transaction of its own. It is only sound
// when the order of the copies cannot matter to the new database: its triggers switched
// off and its foreign keys dropped.
//
// The log reads line for line as that of the same copies made one at a time in catalogue
// order: each copy's lines are kept and written whole in that order, numbered as they are
// written; the lines of the copy the log has reached are written as they come. A copy's
// transaction is committed only once every copy before it has ended, and two copies into
// the same table never run at once, so that what the new database holds at any end is
// what a copy one at a time would have left there: a stop request (after the record being
// copied in every running copy) or a fault keeps the copies before the first unfinished
// one and what that one stored, and rolls back every copy after it. The progress label
// shows every running copy. Only the calling thread touches the services' log, events and
// counters; it processes events while the copies run.
class ParallelCopy {
 public:
  // One catalogue row: its table and the filter of each of its copies (none for a row
  // that is not used).
  struct Row {
    std::string table;
    std::vector<std::string> filters;
  };

  // The services (and bars, when given) must outlive the object; jobs >= 1. The bars
  // follow the records of the first running copy and count the rows the log has closed.
  ParallelCopy(RunServices& services, std::vector<Row> rows, int jobs,
               CopyProgress* bars = nullptr);
  ~ParallelCopy();
  ParallelCopy(const ParallelCopy&) = delete;
  ParallelCopy& operator=(const ParallelCopy&) = delete;

  // Copies every row, writing "---" after each. Ends as the copies one at a time would:
  // RunHalt after a stop request or a fault, the copy's own exception after any other
  // failure; every worker has ended by then.
  void run();

  // The copies, the workers and the order of the log (ParallelCopy.cpp).
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace klonar::generation
