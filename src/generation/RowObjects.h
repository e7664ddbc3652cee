#pragma once

#include <string>
#include <vector>

namespace klonar::db {
class DataSet;
}

namespace klonar::generation {

struct GenerationOptions;

// What "Создать генераторы" makes in the recipient for one catalogue row, decided by the
// row's columns, the options and the project's change-log table. The run executes it and
// the plan lists it, so both read the same rules.
class RowObjects {
 public:
  // The columns the rules read, as stored.
  struct Row {
    std::string tableId, table, key, generator, procedure, keyTriggerFlag, logTriggersFlag;
  };
  // The current row of the catalogue.
  static Row current(db::DataSet& catalogue);

  RowObjects(Row row, const GenerationOptions& options, std::string logTable);

  const Row& row() const { return row_; }
  // A generator and its key procedure (trimmed GENNAME not empty).
  bool hasGenerator() const;
  // Its start value from the table's maximum key (PRIMARYINDFIELD not empty either).
  bool setsGenerator() const;
  // "Генерировать триггера зап. ключей" on and GENTRIGGERKEY "Y".
  bool asksKeyTrigger() const;
  // Table, key column and generator all named: the trigger is made, else an error counts.
  bool keyTriggerNamed() const;
  std::string keyTriggerName() const { return "TBI_KEY_" + row_.table; }
  // The text of the error entry when a name is missing (lines split by CR).
  std::string keyTriggerError() const;
  // "Генерировать лог изменений" on and GENLOGTRIGGERS "Y".
  bool asksLogTriggers() const;
  // Table, key column and change-log table all named.
  bool logTriggersNamed() const;
  // The insert, update and delete triggers, in the order they are made.
  std::vector<std::string> logTriggerNames() const;
  std::string logTriggersError() const;
  const std::string& logTable() const { return logTable_; }

 private:
  Row row_;
  const GenerationOptions& options_;
  std::string logTable_;
};

}  // namespace klonar::generation
