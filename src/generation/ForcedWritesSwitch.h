#pragma once

#include <chrono>
#include <functional>

#include "db/ConnectionParams.h"

namespace klonar {
class Error;
}

namespace klonar::generation {

class RunJournal;
class RunServices;
struct GenerationOptions;

// The new database's forced writes switched off while a run or an import loads it, as a
// restore of a backup does, and back on at its end. The switch only touches what it
// found: forced writes that were off stay off, and nothing is switched when the option
// "Синхронная запись при загрузке" keeps them on. A switch that fails with a transient
// I/O error (seen while other databases of the server are loaded at the same time) is
// tried again a few times. The services must outlive the object.
class ForcedWritesSwitch {
 public:
  explicit ForcedWritesSwitch(RunServices& services) : s_(services) {}

  // Switches them off on the database cnRecipient is open on. When they cannot be read or
  // switched (a user who is neither the owner nor SYSDBA, a connection that did not open)
  // nothing happens: the load is only slower. With a journal, the switch is recorded in
  // it first (a journal that cannot be written throws, and nothing is switched), so that
  // a run that was killed has them switched on again by the next one. A switch that failed
  // half-way (the header may say off) counts as switched off, so restore() sees to it.
  void switchOff(const GenerationOptions& options, RunJournal* journal = nullptr);
  // Switches them back on when switchOff turned them off, and marks that undone in the
  // journal. A failure (the new database lost meanwhile) is an error line naming the
  // database and the gfix command that switches them on by hand; the journal keeps the
  // step. Does nothing the second time.
  void restore();
  bool switchedOff() const { return off_; }

  // Runs attempt; while it fails with a transient I/O error it is run again after a pause
  // that doubles from firstPause, tries times in all. The last failure is thrown.
  static void withRetries(const std::function<void()>& attempt, int tries = 5,
                          std::chrono::milliseconds firstPause = std::chrono::milliseconds(100));
  // An error of the database engine's file input or output ("I/O error during ...").
  static bool isTransient(const Error& e);

 private:
  RunServices& s_;
  db::ConnectionParams params_;
  RunJournal* journal_ = nullptr;
  bool off_ = false;
};

}  // namespace klonar::generation
