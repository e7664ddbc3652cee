#include "generation/TriggersAndIndexes.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "generation/GenDB.h"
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

void TriggersAndIndexes::switchObject(Kind kind, const std::string& name, bool on) {
  bool trigger = kind == Kind::Trigger;
  std::string statement = std::string(trigger ? "alter trigger " : "alter index ") +
                          text::trim(name) + " " + (on ? "active" : "inactive") + ";";
  std::string prefix = on ? "Включение " : "Отключение ";
  RunServices& s = w_.services();
  s.plain(prefix + (trigger ? "триггера под названием: " : "индекса под названием: ") + name +
          "\r\n" + statement);
  StatementExecutor(s).execQuietly(statement);
  s.processEvents();
}

void TriggersAndIndexes::switchAll(Kind kind, bool on) {
  bool trigger = kind == Kind::Trigger;
  if (!(trigger ? w_.options().cbLock_Transact : w_.options().cbLock_Index)) return;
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
  if (list) {
    for (int r = 0; r < list->recordCount(); ++r)
      switchObject(kind, systemName(list->valueAt(r, 0)), on);
  }
  s.plain("---");
}

}  // namespace klonar::generation
