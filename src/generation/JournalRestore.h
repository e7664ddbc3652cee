#pragma once

#include <string>
#include <vector>

namespace klonar::generation {

class RunJournal;
class RunServices;
struct JournalStep;

// Puts the new database back from what a run journal says is left undone, on the
// services' cnRecipient, a step at a time, each marked undone in the journal once it is
// back. Every step looks first at what the database holds, so a step that an earlier
// restore (or a person with the restore script) already made is only marked: a
// constraint that exists is not created again, a trigger or an index that is active is
// not switched again, a generator that does not exist is not set.
//
// The order: the constraints in the order of their drops, the foreign keys after all
// others (a key is back before the foreign keys that refer to it), then the triggers, the indexes,
// the generators (each to the largest key of its table), and the forced writes last, as a run
// restores them. A step that fails is logged and counted (a constraint in ErrorCount, the others in
// ScriptErrorCount, as the run's own steps are) and stays pending; the others go on.
class JournalRestore {
 public:
  JournalRestore(RunServices& services, RunJournal& journal) : s_(services), journal_(journal) {}

  // Logs that the journal was found, restores every pending step, logs how it ended.
  // True when nothing is left pending.
  bool run();

  // The journal's readable form: the isql statements of its pending steps, in the order
  // run() takes them. The forced writes, which isql cannot switch, are a comment naming
  // the gfix command.
  static std::vector<std::string> statements(const RunJournal& journal);

 private:
  void constraints();
  void switches(bool triggers);
  void generators();
  void forcedWrites();
  // Runs one statement in a transaction of its own; false after the failure was counted.
  bool execute(const std::string& sql, bool countAsError);

  RunServices& s_;
  RunJournal& journal_;
};

}  // namespace klonar::generation
