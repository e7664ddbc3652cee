#pragma once

#include <memory>
#include <string>

#include "generation/CopyLine.h"

namespace klonar {
class Error;
}

namespace klonar::generation {

class RecipientTable;

// Where the copy of one table sends its lines and what it asks of the run it is part of:
// the run's log at once, when tables are copied one at a time (DirectChannel), or a buffer
// that the run writes in catalogue order, when several are copied at once (ParallelCopy).
// The copy's lines reach the log in the same order either way.
class CopyChannel {
 public:
  // Which database a failure came from.
  enum class Side { Source, Recipient };

  virtual ~CopyChannel() = default;

  // The copy's next line.
  virtual void write(CopyLine line) = 0;
  // Makes the lines written so far visible.
  virtual void refresh() {}
  // Record n (from 1) of the copy is being copied.
  virtual void progress(long long n) = 0;
  // Between two records: the interface, or the run around the copy, does its work.
  virtual void processEvents() = 0;
  // The run is to stop after the record being copied.
  virtual bool stopRequested() const = 0;
  // The error ends the whole run (a fault during a run) instead of being reported.
  virtual bool haltsOn(const Error& e) const = 0;

  // What the copy stored is to be kept: committed now, or once the tables before it in the
  // catalogue are done. A failure to commit is counted as an error when `counted`, else
  // passed over (the copy is ending on a fault already).
  virtual void commit(std::unique_ptr<RecipientTable> table, bool counted) = 0;
  // The copy ends after record n, the run being stopped by its user (what it stored is
  // committed first). Throws RunHalt.
  [[noreturn]] virtual void stop(const std::string& table, long long n) = 0;
  // The fault ends the run (what the copy stored is committed first, unless the new
  // database is the one lost). Throws RunHalt.
  [[noreturn]] virtual void halt(const Error& e, Side side) = 0;
};

}  // namespace klonar::generation
