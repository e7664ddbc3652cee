#pragma once

#include <string>

namespace klonar::generation {

class GenDB;

// Switching the recipient's triggers and indexes off and on. Every switch is guarded like
// ExecStatement (a failure is logged, counted in ScriptErrorCount and the walk goes on), so
// that a run always reaches its restore phase.
class TriggersAndIndexes {
 public:
  enum class Kind { Trigger, Index };

  explicit TriggersAndIndexes(GenDB& window) : w_(window) {}

  // SwitchTrigger / SwitchIndex: "alter trigger|index NAME active|inactive;".
  void switchObject(Kind kind, const std::string& name, bool on);
  // EnableTriggers, DisableTriggers, EnableIndexes, DisableIndexes: every trigger or index
  // of the list, when "Блокировать все триггеры" / "Блокировать все индексы" is on.
  void switchAll(Kind kind, bool on);

 private:
  GenDB& w_;
};

}  // namespace klonar::generation
