#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/CopySchedule.h"
#include "generation/ForcedWritesSwitch.h"
#include "generation/ParallelCopy.h"
#include "generation/RunGuard.h"

namespace klonar::generation {

class GenDB;

// The full generation run of "Перекачать информацию" for the current project, in three
// phases: preparing the recipient, copying the catalogue's tables, restoring the recipient
// and reporting the three counters. The new database's forced writes are off from the
// start of the run (unless the options keep them) and switched back on at the very end of
// the restore phase, however the run ended; a run that cannot switch them on says so
// before the lines that tell why it ended.
//
// However the first two phases end, the restore phase runs: a stop request of the events
// (after the record being copied), a fault of a connection or of the new database's file
// (RunServices halts the run at the first one), or any other failure. It then undoes only
// what the run had done (the keys dropped, the triggers and indexes switched off, the
// generators once the copy began; not the keys and indexes when the new database's file
// cannot grow), skips the after-copy scripts, says in the log why the run ended, appends
// whatever it could not restore to the window's restore script and names that file, and
// ends with the counters. run then throws: Abort after a stop by the user, an
// Error whose one line names the fault after a fault, the original failure otherwise.
//
// A whole run holds the new database (RunGuard) from its connection to its end: another run
// on it is refused before anything is changed, and the run's journal records every key
// dropped and every trigger, index, generator and forced-writes switch, so that a run that
// was killed is put right by the next one, which restores from that journal first.
class FullRun {
 public:
  explicit FullRun(GenDB& window);

  void run();
  // Phase 1: counters reset, both databases connected, before-copy scripts, generators,
  // triggers and indexes off, foreign keys dropped, the keys built after the load dropped
  // (LoadKeys). When either database cannot be opened
  // the run stops there, before it touches either: one error counted, the counters
  // written, and an Error thrown that names the database and the server's reason.
  void prepareRun();
  // Phase 2: every catalogue row in the catalogue's order, once per filter; "---" after
  // each row. The cursor ends at the end of the catalogue. Several tables are copied at
  // once (ParallelCopy, the window's copyJobs) when triggers are switched off and foreign
  // keys dropped; the log is the same either way. The log's bars show the records of the
  // table being copied and the tables copied (CopyProgress) until the restore phase ends.
  void copyTables();
  // Phase 3: keys, foreign keys, triggers, indexes and generators restored (the generators the
  // catalogue leaves alone carried from the old database, CarriedGenerators), late
  // scripts, both disconnected, the counters.
  void finishRun();

 private:
  // Phase 3 after a complete copy (early false) or a run that ended before (early true).
  // A failure other than a halt ends it too, after its last lines, and is thrown then.
  void restore(bool early);
  // Why the run ended early, and the restore script with its name when one is needed.
  void reportEnd();
  // Both databases opened (a failure is no fault of a working run: nothing has begun), or
  // the run ended as prepareRun tells.
  void openDatabases();
  // The copies of every catalogue row, the catalogue walked to its end (once per object).
  const std::vector<ParallelCopy::Row>& catalogueCopies();
  // The catalogue's copies with the sizes the old database's statistics give them
  // (CopySchedule), read once per object.
  const std::vector<ParallelCopy::Row>& sizedCopies();
  // The tables of the catalogue that the run copies exactly once, in a copy that is not
  // small (or of unknown size).
  std::vector<std::string> copiedOnce();

  GenDB& w_;
  std::optional<std::vector<ParallelCopy::Row>> copies_;
  std::optional<CopySchedule> schedule_;
  // How far phase 1 and 2 got: what the restore phase of an early end has to undo.
  bool opened_ = false;  // both databases open: from here on a run has something to restore
  bool triggersTouched_ = false;
  bool indexesTouched_ = false;
  bool keysTouched_ = false;
  bool copyStarted_ = false;
  bool wholeRun_ = false;  // run, not one phase alone
  // The new database's forced writes, off from phase 1 to the end of the restore phase.
  ForcedWritesSwitch forcedWrites_;
  // The lock and the journal of a whole run.
  RunGuard guard_;
};

}  // namespace klonar::generation
