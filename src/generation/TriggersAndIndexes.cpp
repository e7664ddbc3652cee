#include "generation/TriggersAndIndexes.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "generation/GenDB.h"
#include "generation/RunJournal.h"
#include "generation/StatementExecutor.h"

namespace klonar::generation {
namespace {

const char* const kTriggerList =
    "select RDB$TRIGGER_NAME TRIGGER_NAME\r\nfrom RDB$TRIGGERS\r\n"
    "where (RDB$SYSTEM_FLAG = 0) or (RDB$SYSTEM_FLAG is NULL);";
const char* const kIndexList =
    "select RDB$INDEX_NAME IndexName\r\nfrom RDB$INDICES\r\n"
    "where RDB$INDEX_NAME not like 'RDB$%';";

}  // namespace

std::string TriggersAndIndexes::statement(Kind kind, const std::string& name, bool on) {
  return std::string(kind == Kind::Trigger ? "alter trigger " : "alter index ") + text::trim(name) +
         " " + (on ? "active" : "inactive") + ";";
}

bool TriggersAndIndexes::switchObject(Kind kind, const std::string& name, bool on) {
  bool trigger = kind == Kind::Trigger;
  std::string sql = statement(kind, name, on);
  std::string prefix = on ? "Включение " : "Отключение ";
  RunServices& s = w_.services();
  s.plain(prefix + (trigger ? "триггера под названием: " : "индекса под названием: ") + name +
          "\r\n" + sql);
  bool ok = StatementExecutor(s).execQuietly(sql);
  s.processEvents();
  return ok;
}

void TriggersAndIndexes::switchAll(Kind kind, bool on) {
  bool trigger = kind == Kind::Trigger;
  if (!(trigger ? w_.options().disableTriggers : w_.options().disableIndexes)) return;
  RunServices& s = w_.services();
  s.plain("---");
  if (trigger) {
    s.plain(on ? "Включение транзакций" : "Отключение триггера");
    s.plain(on ? "Начинаем включать транзакции" : "Получение названий триггера");
  } else {
    s.plain(on ? "Включение индексов" : "Отключение индексов");
    s.plain(on ? "Начинаем включать индексы" : "Получение названий индексов");
  }
  auto list = StatementExecutor(s).readList(trigger ? kTriggerList : kIndexList);
  if (!on) s.plain(trigger ? "Начинаем отключать триггера" : "Начинаем отключать индексы");
  std::vector<std::string>& off = trigger ? w_.triggersOff() : w_.indexesOff();
  if (!on) off.clear();
  auto step = [trigger](const std::string& name) {
    return trigger ? JournalStep::trigger(name) : JournalStep::index(name);
  };
  // Every one of them is in the run's journal before the first is switched off.
  if (!on && list && w_.journal) {
    std::vector<JournalStep> steps;
    for (int r = 0; r < list->recordCount(); ++r)
      steps.push_back(step(text::trim(list->valueAt(r, 0).text())));
    w_.journal->record(steps);
  }
  // Switched on again, or gone from the database meanwhile: nothing left to undo.
  std::vector<JournalStep> undone;
  if (on && list && w_.journal) undone = w_.journal->pendingOf(step("").kind);
  if (list) {
    for (int r = 0; r < list->recordCount(); ++r) {
      std::string name = systemName(list->valueAt(r, 0));
      bool ok = switchObject(kind, name, on);
      if (ok && !on) off.push_back(text::trim(name));
      if (!ok && on)
        std::erase_if(undone, [&](const JournalStep& j) { return j.name == text::trim(name); });
    }
  }
  if (on && list) off.clear();
  if (on && list && w_.journal) w_.journal->undone(undone);
  s.plain("---");
}

}  // namespace klonar::generation
