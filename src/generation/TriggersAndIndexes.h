#pragma once

#include <string>

namespace klonar::generation {

class GenDB;

// Switching the recipient's triggers and indexes off and on. Every switch is guarded like
// executeStatement (a failure is logged, counted in ScriptErrorCount and the walk goes on), so
// that a run always reaches its restore phase.
class TriggersAndIndexes {
 public:
  enum class Kind { Trigger, Index };

  explicit TriggersAndIndexes(GenDB& window) : w_(window) {}

  // switchTrigger / switchIndex: "alter trigger|index NAME active|inactive;". False when
  // the statement failed.
  bool switchObject(Kind kind, const std::string& name, bool on);
  // switchTriggersOn, switchTriggersOff, switchIndexesOn, switchIndexesOff: every trigger or index
  // of the list, when "Блокировать все триггеры" / "Блокировать все индексы" is on. Those
  // switched off are remembered in the window (triggersOff, indexesOff) until a walk that
  // switches them on again ends. In a run that keeps a journal (GenDB::journal) the whole
  // list is recorded there before the first is switched off, and those switched on again
  // are marked undone after the walk.
  void switchAll(Kind kind, bool on);

  // The statement that switches a trigger or an index on or off.
  static std::string statement(Kind kind, const std::string& name, bool on);

 private:
  GenDB& w_;
};

}  // namespace klonar::generation
