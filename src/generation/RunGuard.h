#pragma once

#include <memory>
#include <string>

#include "generation/RunLock.h"

namespace klonar::generation {

class GenDB;
class RunJournal;

// What keeps a generation or an import safe on the new database for its whole run: the
// run's lock (RunLock: one run per database) and its journal (RunJournal: what the run
// changed in the schema and has not undone yet). While the guard holds them, the window
// points at the journal (GenDB::journal), so the schema steps record each change before
// they make it and mark it undone once it is back. The window must outlive the guard.
class RunGuard {
 public:
  explicit RunGuard(GenDB& window);
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Once cnRecipient has been set up for the run (connectRecipient): takes the lock for
  // the run described by what, and when an earlier run on this database left its journal
  // unfinished, restores the new database from it first (JournalRestore, logged). Throws
  // Error when another run holds the database or it does not open (through the embedded
  // engine, a file another process has open): nothing has been changed then, and nothing
  // must be undone.
  void begin(const std::string& what);
  bool active() const { return journal_ != nullptr; }
  // begin() found an unfinished journal and restored from it.
  bool foundJournal() const { return found_; }
  RunJournal* journal() { return journal_.get(); }

  // Records the generators the catalogue sets once rows are copied (those with a generator
  // and a key column), undone by generatorsUpdated().
  void recordGenerators();
  // The command "Обновить генератор" ended; ok: it counted no script error.
  void generatorsUpdated(bool ok);

  // The end of the run: when the journal still holds steps, appends its readable form to
  // the window's restore script and names the file in an error line (or says why it could
  // not be written); the journal stays for the next run or "recover". Releases the lock.
  void end();

 private:
  GenDB& w_;
  RunLock lock_;
  std::unique_ptr<RunJournal> journal_;
  bool found_ = false;
};

}  // namespace klonar::generation
