#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klonar::generation {

class ColumnTraits;
class CopyProgress;
class RunServices;
class SourceRows;

// The copy phase of a run with several tables copied at once, each copy writing through a
// recipient attachment of its worker's own (opened with the parameters of cnRecipient), in
// a transaction of its own, and reading through its worker's source (a reader session, or
// an attachment of its own). It is only sound when the order of the copies cannot matter
// to the new database: its triggers switched off and its foreign keys dropped.
//
// The copies start in catalogue order. A copy of at least `aloneFrom` rows (as its bound
// says; a copy of unknown bound counts as that big) runs alone: it waits
// for the copies before it to end, and the copies after it wait for it, so that a big
// table has the whole machine; smaller ones run side by side, up to the number of workers.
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
  // that is not used), with, per copy, the rows it is expected to read (what the bars
  // show) and the most it may read (what decides whether it runs alone); -1 or a missing
  // entry: not known.
  struct Row {
    std::string table;
    std::vector<std::string> filters;
    std::vector<std::int64_t> sizes;
    std::vector<std::int64_t> bounds;
  };
  // The source of worker i (0 <= i < workers), which must outlive the copy; without one,
  // each worker reads through an attachment of its own with cnSource's parameters.
  using Sources = std::function<SourceRows&(int worker)>;

  // The services (and bars, sources and the recipient's column traits, when given) must
  // outlive the object; workers >= 1; aloneFrom 0 lets every copy run beside others. The bars
  // follow the records of the first running copy and count the rows the log has closed.
  ParallelCopy(RunServices& services, std::vector<Row> rows, int workers,
               std::int64_t aloneFrom = 0, CopyProgress* bars = nullptr, Sources sources = {},
               const ColumnTraits* traits = nullptr);
  // Settles every table a worker still holds (rolled back unless its commit was decided)
  // and waits for the workers.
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
