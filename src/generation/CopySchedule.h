#pragma once

#include <cstdint>
#include <vector>

#include "generation/ParallelCopy.h"

namespace klonar::generation {

class RunServices;

// How the copy phase runs its copies, from their sizes: big tables one after another,
// each with the whole machine (reading and writing in two processes beside no other copy),
// small tables side by side, several at once, where their fixed costs (statements to
// prepare, a transaction to commit) are the larger part of their time.
//
// The sizes come from the old database's statistics (TableStatistics: records counted
// from the data pages, not read), so knowing them costs no scan of the tables. A copy
// without a filter is expected to read its table's records; a filtered copy of a small
// table is counted through its own query, a filtered copy of a big one reads an unknown
// part of its table (the bars show it busy).
class CopySchedule {
 public:
  // By default a copy of fewer rows than this runs beside others (and keeps its table's
  // keys: LoadKeys).
  static constexpr std::int64_t kSmallCopy = 50000;
  // The copies that run at once when the number is not forced.
  static constexpr int kWorkers = 4;

  // Fills every row's sizes and bounds, reading the old database through cnSource (which
  // must be set up; a failure leaves the sizes unknown, and reports nothing). A copy of
  // fewer than smallCopy rows is small.
  CopySchedule(RunServices& services, std::vector<ParallelCopy::Row>& rows,
               std::int64_t smallCopy = kSmallCopy);
  std::int64_t smallCopy() const { return smallCopy_; }
  // A copy of that bound (-1: not known) is small.
  bool isSmall(std::int64_t bound) const { return bound >= 0 && bound < smallCopy_; }

  // The copies to run at once: jobs when it is forced (>= 1), else kWorkers when at least
  // two copies are small, 1 otherwise; never more than the copies.
  int workers(int jobs) const;
  // The size from which a copy runs alone: none (0) when the number of jobs is forced.
  std::int64_t aloneFrom(int jobs) const { return jobs >= 1 ? 0 : smallCopy_; }

 private:
  std::int64_t smallCopy_;
  size_t copies_ = 0, small_ = 0;
};

}  // namespace klonar::generation
